/*
 * Compiles GLSL vertex and pixel shaders on demand, and reads from their text the constant-buffer
 * slots and, for vertex shaders, the inputs. Construction only parses the source. The GL shader is
 * made in materialise, which name() reaches through ensure(). The destructor first drops every
 * cached program built from the shader's serial, then deletes the shader object on the context
 * thread. Attribute locations come from one process-wide semantic table, and serials from one
 * process-wide counter.
 */
#include "platform/d3d11/Shaders.hpp"
#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <regex>
#include "platform/d3d11/ProgramCache.hpp"

namespace orb::platform::d3d11
{
	GLuint SemanticLocation(const std::string& semantic)
	{
		static std::mutex mutex;
		static std::map<std::string, GLuint> locations;
		std::lock_guard lock{mutex};
		// emplace keeps an existing entry, so a semantic's first request fixes its number. For
		// example, "POSITION0" asked first gets 0 and "TEXCOORD0" asked next gets 1, for every
		// later caller too.
		const auto [it, added] = locations.emplace(semantic, static_cast<GLuint>(locations.size()));
		return it->second % 16;
	}

	std::string UpperSemantic(std::string s)
	{
		std::transform(s.begin(), s.end(), s.begin(),
		               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
		// An existing trailing digit is kept, so "texcoord1" becomes "TEXCOORD1". An empty name
		// becomes "0".
		if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.back())))
		{
			s += '0';
		}
		return s;
	}

	uint64_t NextSerial()
	{
		static std::atomic<uint64_t> serial{0};
		// Pre-increment makes the first serial 1, so 0 is never handed out.
		return ++serial;
	}

	template <class Interface, GLenum Stage>
	Shader<Interface, Stage>::Shader(ID3D11Device* device, std::string source)
		: Child<Interface>{device}, m_source{std::move(source)}
	{
		// Captures the block name and slot number. For example, "cbuffer Frame : register(b2)"
		// yields ("Frame", 2).
		static const std::regex cbuffer{R"(cbuffer\s+(\w+)\s*:\s*register\s*\(\s*b(\d+)\s*\))"};
		for (std::sregex_iterator it{m_source.begin(), m_source.end(), cbuffer}, end; it != end; ++it)
		{
			m_cbuffers.emplace_back((*it)[1].str(), std::stoi((*it)[2].str()));
		}
		if constexpr (Stage == GL_VERTEX_SHADER)
		{
			// Only vertex shaders have inputs. For example, "in vec3 in_position;" yields
			// "position", placed at the location of "POSITION0".
			static const std::regex input{R"(\bin\s+\w+\s+in_(\w+)\s*;)"};
			for (std::sregex_iterator it{m_source.begin(), m_source.end(), input}, end; it != end; ++it)
			{
				const std::string name = (*it)[1].str();
				m_inputs.emplace_back(name, SemanticLocation(UpperSemantic(name)));
			}
		}
	}

	template <class Interface, GLenum Stage>
	Shader<Interface, Stage>::~Shader()
	{
		// Programs are dropped before the shader goes, so no cache entry outlives one of its
		// shaders.
		ForgetPrograms(m_serial);
		if (const GLuint s = m_shader)
		{
			WithContextOrLater([s] { glDeleteShader(s); });
		}
	}

	template <class Interface, GLenum Stage>
	HRESULT Shader<Interface, Stage>::QueryInterface(REFIID riid, void** object)
	{
		return this->template queryAs<ID3D11DeviceChild, Interface>(riid, object);
	}

	template <class Interface, GLenum Stage>
	bool Shader<Interface, Stage>::materialise()
	{
		bool ok = false;
		// m_shader keeps the name even when compiling fails; the result only reports ok, and m_log
		// holds the reason.
		m_shader = CompileShader(Stage, m_source.c_str(), ok, &m_log);
		return ok;
	}

	GLuint CompileShader(const GLenum stage, const char* text, bool& ok, std::string* log)
	{
		const GLuint shader = glCreateShader(stage);
		glShaderSource(shader, 1, &text, nullptr);
		glCompileShader(shader);
		GLint status = GL_FALSE;
		glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
		ok = (status == GL_TRUE);
		if (!ok && log)
		{
			char info[2048] = {};
			glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
			*log = info;
		}
		return shader;
	}
	template class Shader<ID3D11VertexShader, GL_VERTEX_SHADER>;
	template class Shader<ID3D11PixelShader, GL_FRAGMENT_SHADER>;
} // namespace orb::platform::d3d11
