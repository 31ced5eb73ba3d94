#pragma once
// Vertex and pixel shaders: GLSL text compiled on the context thread; the constant buffers and vertex inputs
// they declare are read from the text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "platform/d3d11/DeviceChild.hpp"

namespace orb::platform::d3d11
{
	// Attribute locations by semantic ("POSITION0" ...), shared by every shader and input layout.
	[[nodiscard]] GLuint SemanticLocation(const std::string& semantic);
	// Upper case with an index: "position" -> "POSITION0".
	[[nodiscard]] std::string UpperSemantic(std::string s);
	// Compiles GLSL text into a new shader object (its name even when compiling failed; the log then says why).
	[[nodiscard]] GLuint CompileShader(GLenum stage, const char* text, bool& ok, std::string* log = nullptr);
	// Never reused, so a (vertex, pixel) serial pair names one linked program for the whole run.
	[[nodiscard]] uint64_t NextSerial();

	template <class Interface, GLenum Stage> class Shader final : public Child<Interface>, public Materialisable
	{
	public:
		Shader(ID3D11Device* device, std::string source);
		~Shader() override;
		HRESULT QueryInterface(REFIID riid, void** object) override;

		[[nodiscard]] GLuint name() noexcept { return this->ensure() ? m_shader : 0; }
		[[nodiscard]] uint64_t serial() const noexcept { return m_serial; }
		[[nodiscard]] const auto& inputs() const noexcept { return m_inputs; }
		[[nodiscard]] const auto& cbuffers() const noexcept { return m_cbuffers; }
		[[nodiscard]] const std::string& log() const noexcept { return m_log; }

	protected:
		bool materialise() override;

	private:
		std::string m_source;
		std::vector<std::pair<std::string, int>> m_cbuffers;
		std::vector<std::pair<std::string, GLuint>> m_inputs;
		std::string m_log;
		GLuint m_shader = 0;
		uint64_t m_serial = NextSerial();
	};
	using VertexShader = Shader<ID3D11VertexShader, GL_VERTEX_SHADER>;
	using PixelShader = Shader<ID3D11PixelShader, GL_FRAGMENT_SHADER>;

	extern template class Shader<ID3D11VertexShader, GL_VERTEX_SHADER>;
	extern template class Shader<ID3D11PixelShader, GL_FRAGMENT_SHADER>;
} // namespace orb::platform::d3d11
