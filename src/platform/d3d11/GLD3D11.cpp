// d3d11 and dxgi over OpenGL 3.3 core. Every render target is a framebuffer object, every vertex shader
// negates clip-space y and only Present flips, so row 0 of every texture is the top, as in Direct3D.
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cctype>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>
#include "platform/d3d11/D3D11.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/gl/GLTranslate.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/WindowHandle.hpp"

namespace orb::platform
{
	namespace
	{
		using gl::FormatInfo;
		using gl::GetFormatInfo;

		// The number of slots kept per stage for constant buffers, shader resources, samplers and
		// vertex buffers. LinkedProgram's masks and bindTextures' used argument give one bit per
		// slot, so slots 0 to 15 map to bits 0 to 15.
		constexpr UINT MaxSlots = 16;
		constexpr UINT PixelBindingBase = 16; // PS constant-buffer slot s -> uniform binding 16 + s
		// Vertex-stage textures start at unit 16, so the two stages never share a unit: pixel slot
		// 3 is unit 3 and vertex slot 3 is unit 19. LinkProgram points each vt sampler at this
		// base plus its slot, and prepareDraw passes the same base to bindTextures.
		constexpr UINT VertexTextureUnitBase = 16;

		// Deletes GL names now when this thread holds the context, else at the next present.
		template <class F> void WithContextOrLater(F&& f)
		{
			// Objects can be released on a thread that has no context. Their names are captured by
			// value in f, so the deferred call stays valid after the object is gone. Present runs
			// it through RunDeferredGLWork before drawing.
			if (HasGLContext())
			{
				f();
			}
			else
			{
				DeferGLWork(std::forward<F>(f));
			}
		}

		// Alignment 1 lets rows of any width be read and written without padding. A
		// rowLengthPixels of 0 reads source rows as wide as the uploaded rectangle. A larger value
		// reads a sub-rectangle out of wider rows, e.g. 64 when copying a 16-pixel box from a
		// 64-pixel staging level. Callers that pass a row length set 0 again afterwards.
		void SetPixelStore(const UINT rowLengthPixels)
		{
			glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
			glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowLengthPixels));
			glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
			glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
			glPixelStorei(GL_PACK_ALIGNMENT, 1);
			glPixelStorei(GL_PACK_ROW_LENGTH, 0);
		}

		// ---------------------------------------------------------------- device children
		template <class Interface> class Child : public ComObject<Interface>
		{
		public:
			explicit Child(ID3D11Device* device) : m_device{device} {}
			// Adds a device reference for the caller. A child made with a null device, such as
			// CreateInputLayout's probe shader, yields null.
			void GetDevice(ID3D11Device** device) override
			{
				*device = m_device;
				if (*device)
				{
					(*device)->AddRef();
				}
			}

		protected:
			// Not a counted reference: the immediate context holds bound children, and a counted one would keep
			// the device alive through its own context.
			ID3D11Device* m_device;
		};

		// Objects whose GL side is made on the context thread, possibly later than the object itself.
		class Materialisable
		{
		public:
			virtual ~Materialisable() = default;
			// Materialises at most once, on the first call made while this thread holds the
			// context. Earlier calls without the context return false and leave the work for
			// later. The outcome is kept: after a failed materialise the object stays unusable and
			// its name() stays 0.
			bool ensure()
			{
				if (!m_materialised && HasGLContext())
				{
					m_materialised = true;
					m_usable = materialise();
				}
				return m_materialised && m_usable;
			}

		protected:
			// Creates the GL side and reports whether it can be used. It is called only from
			// ensure, with the context current.
			virtual bool materialise() = 0;

		private:
			bool m_materialised = false;
			bool m_usable = false;
		};

		// ---------------------------------------------------------------- textures
		class Texture2D final : public Child<ID3D11Texture2D>, public Materialisable
		{
		public:
			// Lays out every mip level tightly in one byte block and records each level's start in
			// m_levelOffsets. For example, a 4x2 texture of 4-byte pixels with three levels has
			// pitches 16, 8 and 4 and heights 2, 1 and 1. That gives offsets 0, 32 and 40, and 44
			// bytes in all.
			Texture2D(ID3D11Device* device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init)
			    : Child{device}, m_desc{desc}, m_info{GetFormatInfo(desc.Format)}
			{
				if (m_desc.MipLevels == 0)
				{
					// MipLevels 0 asks for the full chain, but a multisampled texture gets one
					// level. The fixed count is what GetDesc reports afterward.
					m_desc.MipLevels = (desc.SampleDesc.Count > 1) ? 1 : gl::FullMipCount(desc.Width, desc.Height);
				}
				const bool cpuSide = (m_desc.Usage == D3D11_USAGE_STAGING) || (m_desc.Usage == D3D11_USAGE_DYNAMIC);
				UINT total = 0;
				for (UINT l = 0; l < m_desc.MipLevels; ++l)
				{
					m_levelOffsets.push_back(total);
					total += levelPitch(l) * levelHeight(l);
				}
				// CPU memory is kept for staging and dynamic textures, which Map hands out. It is
				// also kept for initial data until materialise uploads it.
				if (cpuSide || init)
				{
					m_cpu.assign(total, 0);
				}
				if (init)
				{
					for (UINT l = 0; l < m_desc.MipLevels; ++l)
					{
						const auto* src = static_cast<const uint8_t*>(init[l].pSysMem);
						const UINT pitch = levelPitch(l);
						// A SysMemPitch of 0 is read as tightly packed rows. A larger one skips
						// each source row's padding, since only pitch bytes are copied per row,
						// e.g. 10 pixels of 4 bytes with SysMemPitch 48 copy 40 bytes and skip 8.
						const UINT srcPitch = init[l].SysMemPitch ? init[l].SysMemPitch : pitch;
						for (UINT y = 0; y < levelHeight(l); ++y)
						{
							std::memcpy(m_cpu.data() + m_levelOffsets[l] + y * pitch, src + std::size_t{y} * srcPitch,
							            pitch);
						}
					}
				}
			}

			~Texture2D() override
			{
				// The names are copied into the lambda because the texture is gone by the time
				// deferred work runs. glDelete calls ignore name 0, so a texture that made only
				// one of the two deletes just that one.
				const GLuint tex = m_texture, fbo = m_fbo;
				if (tex || fbo)
				{
					WithContextOrLater(
					    [tex, fbo]
					    {
						    glDeleteFramebuffers(1, &fbo);
						    glDeleteTextures(1, &tex);
					    });
				}
			}

			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, ID3D11Resource, ID3D11Texture2D>(riid, object);
			}
			void GetType(D3D11_RESOURCE_DIMENSION* d) override { *d = D3D11_RESOURCE_DIMENSION_TEXTURE2D; }
			void GetDesc(D3D11_TEXTURE2D_DESC* desc) override { *desc = m_desc; }

			[[nodiscard]] const D3D11_TEXTURE2D_DESC& desc() const noexcept { return m_desc; }
			[[nodiscard]] const FormatInfo& info() const noexcept { return m_info; }
			[[nodiscard]] bool isStaging() const noexcept { return m_desc.Usage == D3D11_USAGE_STAGING; }
			[[nodiscard]] bool isMultisampled() const noexcept { return m_desc.SampleDesc.Count > 1; }
			[[nodiscard]] GLenum target() const noexcept
			{
				return isMultisampled() ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
			}
			// Returns 0 until ensure has succeeded. Staging textures materialise without a GL
			// texture, so their name stays 0.
			[[nodiscard]] GLuint name() noexcept { return ensure() ? m_texture : 0; }
			// Each level halves the size, rounding down, but never below 1: a 5x3 texture is 2x1
			// at level 1 and 1x1 at level 2.
			[[nodiscard]] UINT levelWidth(UINT l) const noexcept { return std::max(1u, m_desc.Width >> l); }
			[[nodiscard]] UINT levelHeight(UINT l) const noexcept { return std::max(1u, m_desc.Height >> l); }
			[[nodiscard]] UINT levelPitch(UINT l) const noexcept { return levelWidth(l) * m_info.bytesPerPixel; }
			// Valid only while m_cpu holds the level: staging and dynamic textures, or any texture
			// before materialise has uploaded its initial data.
			[[nodiscard]] uint8_t* cpuLevel(UINT l) noexcept { return m_cpu.data() + m_levelOffsets[l]; }

			// Framebuffer with level 0 attached (copies, resolves, present).
			GLuint framebuffer()
			{
				if (!ensure())
				{
					return 0;
				}
				// Made on first use and kept until the texture is destroyed. It covers level 0
				// only; RenderTargetView makes its own framebuffer for other mip slices.
				if (!m_fbo)
				{
					m_fbo = MakeFramebuffer(m_texture, target(), 0);
				}
				return m_fbo;
			}

			// Binding GL_FRAMEBUFFER sets both the read and draw bindings. Both are 0 on return,
			// so callers bind the result again before use.
			static GLuint MakeFramebuffer(const GLuint texture, const GLenum target, const GLint level)
			{
				GLuint fbo = 0;
				glGenFramebuffers(1, &fbo);
				glBindFramebuffer(GL_FRAMEBUFFER, fbo);
				glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, level);
				glBindFramebuffer(GL_FRAMEBUFFER, 0);
				return fbo;
			}

			// Explicit mip range so that sampling never reads levels the view does not cover.
			void setMipRange(const GLint base, const GLint max)
			{
				// Acts on whatever texture is bound to GL_TEXTURE_2D on the active unit, so it
				// must follow binding this texture. The cached range skips the two calls when
				// several draws sample through the same view.
				if (m_baseLevel != base || m_maxLevel != max)
				{
					glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
					glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, max);
					m_baseLevel = base;
					m_maxLevel = max;
				}
			}

			// Copies one level of the CPU copy to GL; this is how Unmap publishes writes to a
			// dynamic texture. The CPU rows have no padding, so a row length of 0 reads them as
			// they are.
			void uploadLevel(const UINT level)
			{
				if (!ensure())
				{
					return;
				}
				glBindTexture(GL_TEXTURE_2D, m_texture);
				SetPixelStore(0);
				glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(levelWidth(level)),
				                static_cast<GLsizei>(levelHeight(level)), m_info.format, m_info.type, cpuLevel(level));
			}

		protected:
			bool materialise() override
			{
				// Staging textures live only in CPU memory and count as usable with no GL texture.
				if (isStaging())
				{
					return true;
				}
				// Drains errors left by earlier calls, so the check after creation reports only
				// errors raised here.
				while (glGetError() != GL_NO_ERROR)
				{
				}
				glGenTextures(1, &m_texture);
				glBindTexture(target(), m_texture);
				if (isMultisampled())
				{
					// One level with fixed sample locations. Initial data is not uploaded for
					// multisampled textures.
					glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLsizei>(m_desc.SampleDesc.Count),
					                        m_info.internalFormat, static_cast<GLsizei>(m_desc.Width),
					                        static_cast<GLsizei>(m_desc.Height), GL_TRUE);
				}
				else
				{
					SetPixelStore(0);
					for (UINT l = 0; l < m_desc.MipLevels; ++l)
					{
						// Each level is uploaded from the CPU copy when one exists, and otherwise
						// allocated with undefined contents.
						glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLint>(m_info.internalFormat),
						             static_cast<GLsizei>(levelWidth(l)), static_cast<GLsizei>(levelHeight(l)), 0,
						             m_info.format, m_info.type, m_cpu.empty() ? nullptr : cpuLevel(l));
					}
					// The full range is set explicitly and recorded, so setMipRange compares
					// against what GL really holds.
					glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
					glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_desc.MipLevels - 1));
					m_baseLevel = 0;
					m_maxLevel = static_cast<GLint>(m_desc.MipLevels - 1);
					// Dynamic textures keep their CPU copy because Map hands it out and Unmap
					// uploads from it. For other usages the copy is freed once uploaded.
					if (m_desc.Usage != D3D11_USAGE_DYNAMIC)
					{
						m_cpu.clear();
						m_cpu.shrink_to_fit();
					}
				}
				const bool ok = (glGetError() == GL_NO_ERROR);
				glBindTexture(target(), 0);
				return ok;
			}

		private:
			D3D11_TEXTURE2D_DESC m_desc;
			FormatInfo m_info;
			std::vector<UINT> m_levelOffsets;
			std::vector<uint8_t> m_cpu; // staging and dynamic contents; initial data until materialised
			GLuint m_texture = 0;
			GLuint m_fbo = 0;
			// Both hold -1 until materialise records the range it set.
			GLint m_baseLevel = -1, m_maxLevel = -1;
		};

		// ---------------------------------------------------------------- buffers
		class Buffer final : public Child<ID3D11Buffer>, public Materialisable
		{
		public:
			// Keeps CPU bytes for initial data until materialise uploads them, and for staging
			// buffers, which live only in CPU memory. CreateBuffer has already checked that
			// pSysMem is non-null when init is given.
			Buffer(ID3D11Device* device, const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* init)
			    : Child{device}, m_desc{desc}
			{
				if (init || desc.Usage == D3D11_USAGE_STAGING)
				{
					m_cpu.assign(desc.ByteWidth, 0);
				}
				if (init)
				{
					std::memcpy(m_cpu.data(), init->pSysMem, desc.ByteWidth);
				}
			}
			~Buffer() override
			{
				if (const GLuint b = m_buffer)
				{
					WithContextOrLater([b] { glDeleteBuffers(1, &b); });
				}
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, ID3D11Resource, ID3D11Buffer>(riid, object);
			}
			void GetType(D3D11_RESOURCE_DIMENSION* d) override { *d = D3D11_RESOURCE_DIMENSION_BUFFER; }
			void GetDesc(D3D11_BUFFER_DESC* desc) override { *desc = m_desc; }

			[[nodiscard]] const D3D11_BUFFER_DESC& desc() const noexcept { return m_desc; }
			[[nodiscard]] bool isStaging() const noexcept { return m_desc.Usage == D3D11_USAGE_STAGING; }
			[[nodiscard]] GLuint name() noexcept { return ensure() ? m_buffer : 0; }
			[[nodiscard]] uint8_t* cpu() noexcept { return m_cpu.data(); }

		protected:
			bool materialise() override
			{
				if (isStaging())
				{
					return true;
				}
				glGenBuffers(1, &m_buffer);
				glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
				// Initial data is uploaded with the allocation. Dynamic buffers get the dynamic
				// usage hint because Map rewrites them through glMapBufferRange.
				glBufferData(GL_COPY_WRITE_BUFFER, m_desc.ByteWidth, m_cpu.empty() ? nullptr : m_cpu.data(),
				             (m_desc.Usage == D3D11_USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
				glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
				// The CPU copy is freed for every non-staging buffer, dynamic ones included, since
				// Map on them maps the GL buffer instead.
				m_cpu.clear();
				m_cpu.shrink_to_fit();
				return glGetError() == GL_NO_ERROR;
			}

		private:
			D3D11_BUFFER_DESC m_desc;
			std::vector<uint8_t> m_cpu;
			GLuint m_buffer = 0;
		};

		// ---------------------------------------------------------------- views
		class RenderTargetView final : public Child<ID3D11RenderTargetView>
		{
		public:
			// Holds a counted reference to its texture, so the texture outlives every view of it.
			RenderTargetView(ID3D11Device* device, Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc)
			    : Child{device}, m_texture{texture}, m_desc{desc}
			{
			}
			~RenderTargetView() override
			{
				if (const GLuint f = m_fbo)
				{
					WithContextOrLater([f] { glDeleteFramebuffers(1, &f); });
				}
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, ID3D11View, ID3D11RenderTargetView>(riid, object);
			}
			void GetResource(ID3D11Resource** r) override
			{
				*r = m_texture.Get();
				m_texture->AddRef();
			}
			void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) override { *desc = m_desc; }

			[[nodiscard]] Texture2D* texture() const noexcept { return m_texture.Get(); }
			GLuint framebuffer()
			{
				// Multisampled views count as level 0 and share the texture's framebuffer. Other
				// mip slices get their own, made on first use once the texture has a GL name and
				// deleted with the view. E.g. MipSlice 2 attaches level 2.
				const UINT level =
				    (m_desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D) ? m_desc.Texture2D.MipSlice : 0;
				if (level == 0)
				{
					return m_texture->framebuffer();
				}
				if (!m_fbo && m_texture->name())
				{
					m_fbo = Texture2D::MakeFramebuffer(m_texture->name(), GL_TEXTURE_2D, static_cast<GLint>(level));
				}
				return m_fbo;
			}

		private:
			ComPtr<Texture2D> m_texture;
			D3D11_RENDER_TARGET_VIEW_DESC m_desc;
			GLuint m_fbo = 0;
		};

		class ShaderResourceView final : public Child<ID3D11ShaderResourceView>
		{
		public:
			// Like the render target view, it holds a counted reference to its texture. desc
			// arrives filled in and checked by CreateShaderResourceView, including its mip range.
			ShaderResourceView(ID3D11Device* device, Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc)
			    : Child{device}, m_texture{texture}, m_desc{desc}
			{
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, ID3D11View, ID3D11ShaderResourceView>(riid, object);
			}
			void GetResource(ID3D11Resource** r) override
			{
				*r = m_texture.Get();
				m_texture->AddRef();
			}
			void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) override { *desc = m_desc; }
			[[nodiscard]] Texture2D* texture() const noexcept { return m_texture.Get(); }
			[[nodiscard]] const D3D11_SHADER_RESOURCE_VIEW_DESC& desc() const noexcept { return m_desc; }

		private:
			ComPtr<Texture2D> m_texture;
			D3D11_SHADER_RESOURCE_VIEW_DESC m_desc;
		};

		// ---------------------------------------------------------------- shaders and programs
		// Attribute locations by semantic ("POSITION0" ...), shared by every shader and input layout.
		GLuint SemanticLocation(const std::string& semantic)
		{
			static std::mutex mutex;
			static std::map<std::string, GLuint> locations;
			std::lock_guard lock{mutex};
			// Locations are numbered by first use across the process and all devices, under a
			// lock. The result is taken modulo 16, e.g. the seventeenth distinct semantic gets 16
			// % 16 = 0, the same location as the first. Shader inputs and layout elements naming
			// the same semantic therefore get the same location.
			const auto [it, added] = locations.emplace(semantic, static_cast<GLuint>(locations.size()));
			return it->second % 16;
		}

		// Uppercases and appends index 0 when the name does not end in a digit, so 'texcoord' and
		// 'TEXCOORD0' compare equal and 'uv1' becomes 'UV1'. An empty name becomes '0'.
		std::string UpperSemantic(std::string s)
		{
			std::transform(s.begin(), s.end(), s.begin(),
			               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
			if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.back())))
			{
				s += '0';
			}
			return s;
		}

		// A process-wide counter starting at 1 whose values are never handed out twice. Program
		// keys built from serials stay unique after shaders are freed.
		uint64_t NextSerial()
		{
			static std::atomic<uint64_t> serial{0};
			return ++serial;
		}

		void ForgetPrograms(uint64_t shaderSerial);

		template <class Interface, GLenum Stage> class Shader final : public Child<Interface>, public Materialisable
		{
		public:
			Shader(ID3D11Device* device, std::string source) : Child<Interface>{device}, m_source{std::move(source)}
			{
				// Reads each cbuffer name and its b register number from the GLSL text, e.g.
				// 'cbuffer Frame : register(b2)' gives (Frame, 2). LinkProgram later binds the
				// matching uniform block to that slot.
				static const std::regex cbuffer{R"(cbuffer\s+(\w+)\s*:\s*register\s*\(\s*b(\d+)\s*\))"};
				for (std::sregex_iterator it{m_source.begin(), m_source.end(), cbuffer}, end; it != end; ++it)
				{
					m_cbuffers.emplace_back((*it)[1].str(), std::stoi((*it)[2].str()));
				}
				if constexpr (Stage == GL_VERTEX_SHADER)
				{
					// Vertex inputs are declared as 'in <type> in_<name>;' and each name gets its
					// semantic location. E.g. 'in vec3 in_position;' gets the location of
					// POSITION0, which LinkProgram binds to attribute in_position.
					static const std::regex input{R"(\bin\s+\w+\s+in_(\w+)\s*;)"};
					for (std::sregex_iterator it{m_source.begin(), m_source.end(), input}, end; it != end; ++it)
					{
						const std::string name = (*it)[1].str();
						m_inputs.emplace_back(name, SemanticLocation(UpperSemantic(name)));
					}
				}
			}
			~Shader() override
			{
				// Programs linked with this shader are dropped from the shared cache first, so no
				// later draw can look up a program built from a deleted shader.
				ForgetPrograms(m_serial);
				if (const GLuint s = m_shader)
				{
					WithContextOrLater([s] { glDeleteShader(s); });
				}
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, Interface>(riid, object);
			}

			[[nodiscard]] GLuint name() noexcept { return this->ensure() ? m_shader : 0; }
			[[nodiscard]] uint64_t serial() const noexcept { return m_serial; }
			[[nodiscard]] const auto& inputs() const noexcept { return m_inputs; }
			[[nodiscard]] const auto& cbuffers() const noexcept { return m_cbuffers; }
			[[nodiscard]] const std::string& log() const noexcept { return m_log; }

		protected:
			// Compiles the stored text. A failed compile keeps the GL shader and an info log of up
			// to 2047 characters, which createShader prints when it compiles at creation.
			bool materialise() override
			{
				m_shader = glCreateShader(Stage);
				const char* text = m_source.c_str();
				glShaderSource(m_shader, 1, &text, nullptr);
				glCompileShader(m_shader);
				GLint ok = GL_FALSE;
				glGetShaderiv(m_shader, GL_COMPILE_STATUS, &ok);
				if (!ok)
				{
					char log[2048] = {};
					glGetShaderInfoLog(m_shader, sizeof(log), nullptr, log);
					m_log = log;
				}
				return ok == GL_TRUE;
			}

		private:
			std::string m_source;
			std::vector<std::pair<std::string, int>> m_cbuffers;
			std::vector<std::pair<std::string, GLuint>> m_inputs;
			std::string m_log;
			GLuint m_shader = 0;
			// Set at construction, before any GL work. The program cache and ForgetPrograms key on
			// it rather than on the GL name.
			uint64_t m_serial = NextSerial();
		};
		using VertexShader = Shader<ID3D11VertexShader, GL_VERTEX_SHADER>;
		using PixelShader = Shader<ID3D11PixelShader, GL_FRAGMENT_SHADER>;

		// A linked program and the slots its shaders read: draws bind only those constant buffers and textures,
		// as the rest cannot change what the program draws.
		struct LinkedProgram
		{
			// 0 when linking failed. That outcome is stored in the cache too, so the same shader
			// pair is not linked again.
			GLuint name = 0;
			uint32_t vsBlocks = 0, psBlocks = 0;     // constant-buffer slots
			uint32_t vsTextures = 0, psTextures = 0; // texture slots
		};

		struct ProgramCache
		{
			std::mutex mutex;
			// Keyed by the pair (vertex-shader serial, pixel-shader serial).
			std::map<std::pair<uint64_t, uint64_t>, LinkedProgram> programs;
		};
		ProgramCache& Programs()
		{
			static ProgramCache cache;
			return cache;
		}

		void ForgetPrograms(const uint64_t shaderSerial)
		{
			// Collects the names under the lock and deletes them after releasing it, either
			// directly or at the next present when this thread has no context. Entries whose link
			// failed carry name 0, which glDeleteProgram ignores.
			auto& c = Programs();
			std::vector<GLuint> gone;
			{
				std::lock_guard lock{c.mutex};
				for (auto it = c.programs.begin(); it != c.programs.end();)
				{
					if (it->first.first == shaderSerial || it->first.second == shaderSerial)
					{
						gone.push_back(it->second.name);
						it = c.programs.erase(it);
					}
					else
					{
						++it;
					}
				}
			}
			if (!gone.empty())
			{
				WithContextOrLater(
				    [gone]
				    {
					    for (const GLuint p : gone)
					    {
						    glDeleteProgram(p);
					    }
				    });
			}
		}

		// Returns the cached result for the shader pair when there is one; otherwise it links
		// without holding the lock and stores the result, failed links included. While either
		// shader has no GL name it returns an empty result without caching it, so a later draw
		// tries again.
		LinkedProgram LinkProgram(VertexShader& vs, PixelShader& ps)
		{
			auto& c = Programs();
			const auto key = std::make_pair(vs.serial(), ps.serial());
			{
				std::lock_guard lock{c.mutex};
				if (const auto it = c.programs.find(key); it != c.programs.end())
				{
					return it->second;
				}
			}
			const GLuint v = vs.name(), f = ps.name();
			if (!v || !f)
			{
				return {};
			}
			LinkedProgram linked;
			GLuint program = glCreateProgram();
			glAttachShader(program, v);
			glAttachShader(program, f);
			// Attribute locations take effect at glLinkProgram, so they are bound first; this puts
			// each in_ input at its shared semantic location.
			for (const auto& [name, location] : vs.inputs())
			{
				glBindAttribLocation(program, location, ("in_" + name).c_str());
			}
			glLinkProgram(program);
			GLint ok = GL_FALSE;
			glGetProgramiv(program, GL_LINK_STATUS, &ok);
			if (!ok)
			{
				glDeleteProgram(program);
				program = 0;
			}
			else
			{
				// Gives each cbuffer block binding base + slot and sets its bit in used, e.g. a
				// pixel block at register b1 gets binding 17 and bit 1 of psBlocks. Blocks the
				// linker dropped as unused come back as GL_INVALID_INDEX and are skipped, as are
				// slots of 16 and above.
				const auto bindBlocks = [program](const auto& blocks, const GLuint base, uint32_t& used)
				{
					for (const auto& [name, slot] : blocks)
					{
						const GLuint index = glGetUniformBlockIndex(program, name.c_str());
						if (index != GL_INVALID_INDEX && static_cast<UINT>(slot) < MaxSlots)
						{
							glUniformBlockBinding(program, index, base + static_cast<GLuint>(slot));
							used |= 1u << slot;
						}
					}
				};
				bindBlocks(vs.cbuffers(), 0, linked.vsBlocks);
				bindBlocks(ps.cbuffers(), PixelBindingBase, linked.psBlocks);
				// glUniform1i acts on the current program; the program is left bound afterward.
				glUseProgram(program);
				// Samplers named t0 to t15 take units 0 to 15, and vt0 to vt15 take units 16 to
				// 31, e.g. vt2 gets unit 18 and bit 2 of vsTextures. Names the program does not
				// use report location -1 and are skipped.
				for (GLint i = 0; i < static_cast<GLint>(MaxSlots); ++i)
				{
					const std::string n = std::to_string(i);
					if (const GLint loc = glGetUniformLocation(program, ("t" + n).c_str()); loc >= 0)
					{
						glUniform1i(loc, i);
						linked.psTextures |= 1u << i;
					}
					if (const GLint loc = glGetUniformLocation(program, ("vt" + n).c_str()); loc >= 0)
					{
						glUniform1i(loc, static_cast<GLint>(VertexTextureUnitBase) + i);
						linked.vsTextures |= 1u << i;
					}
				}
			}
			linked.name = program;
			std::lock_guard lock{c.mutex};
			c.programs[key] = linked;
			return linked;
		}

		class InputLayout final : public Child<ID3D11InputLayout>
		{
		public:
			// One vertex attribute: its shared semantic location, the vertex-buffer slot it reads,
			// and its byte offset within one vertex of that slot.
			struct Element
			{
				GLuint location;
				UINT slot;
				UINT offset;
				gl::AttributeFormat format;
			};
			InputLayout(ID3D11Device* device, std::vector<Element> elements)
			    : Child{device}, m_elements{std::move(elements)}
			{
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, ID3D11InputLayout>(riid, object);
			}
			[[nodiscard]] const std::vector<Element>& elements() const noexcept { return m_elements; }

		private:
			std::vector<Element> m_elements;
		};

		// ---------------------------------------------------------------- states
		template <class Interface, class Desc> class State final : public Child<Interface>
		{
		public:
			// A Direct3D state description kept as given; applyStates reads it at draw time.
			State(ID3D11Device* device, const Desc& desc) : Child<Interface>{device}, m_desc{desc} {}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, Interface>(riid, object);
			}
			void GetDesc(Desc* desc) override { *desc = m_desc; }
			[[nodiscard]] const Desc& desc() const noexcept { return m_desc; }

		private:
			Desc m_desc;
		};
		using BlendState = State<ID3D11BlendState, D3D11_BLEND_DESC>;
		using RasterizerState = State<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
		using DepthStencilState = State<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;

		class SamplerState final : public Child<ID3D11SamplerState>, public Materialisable
		{
		public:
			SamplerState(ID3D11Device* device, const D3D11_SAMPLER_DESC& desc) : Child{device}, m_desc{desc} {}
			~SamplerState() override
			{
				if (const GLuint s = m_sampler)
				{
					WithContextOrLater([s] { glDeleteSamplers(1, &s); });
				}
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return this->template queryAs<ID3D11DeviceChild, ID3D11SamplerState>(riid, object);
			}
			void GetDesc(D3D11_SAMPLER_DESC* desc) override { *desc = m_desc; }
			[[nodiscard]] GLuint name() noexcept { return ensure() ? m_sampler : 0; }

			// Builds a GL sampler from a Direct3D description; ensureOwnObjects also uses it for
			// the default sampler. Anisotropy is set only above 1 and when the extension is
			// present. LOD limits are clamped to [-1000, 1000], so the float-range limits of the
			// default sampler reach GL as finite values.
			static GLuint Make(const D3D11_SAMPLER_DESC& d)
			{
				GLuint s = 0;
				glGenSamplers(1, &s);
				const auto filter = gl::TranslateFilter(d);
				glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter.minFilter));
				glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter.magFilter));
				if (filter.maxAnisotropy > 1.0f && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
				{
					glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, filter.maxAnisotropy);
				}
				glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(gl::AddressMode(d.AddressU)));
				glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(gl::AddressMode(d.AddressV)));
				glSamplerParameteri(s, GL_TEXTURE_WRAP_R, static_cast<GLint>(gl::AddressMode(d.AddressW)));
				glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
				glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, std::max(d.MinLOD, -1000.0f));
				glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, std::min(d.MaxLOD, 1000.0f));
				glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
				return s;
			}

		protected:
			// Usable when glGenSamplers produced a name.
			bool materialise() override
			{
				m_sampler = Make(m_desc);
				return m_sampler != 0;
			}

		private:
			D3D11_SAMPLER_DESC m_desc;
			GLuint m_sampler = 0;
		};

		// An unchecked downcast: the pointer must be null or an object this layer created.
		template <class T, class I> T* Impl(I* p) noexcept
		{
			return static_cast<T*>(p);
		}

		// Checks the dimension through GetType before casting, so a buffer passed as a texture
		// gives null. The cast goes through ID3D11Texture2D so the pointer lands on the Texture2D
		// object.
		Texture2D* AsTexture(ID3D11Resource* r)
		{
			if (!r)
			{
				return nullptr;
			}
			D3D11_RESOURCE_DIMENSION d{};
			r->GetType(&d);
			return (d == D3D11_RESOURCE_DIMENSION_TEXTURE2D) ? static_cast<Texture2D*>(static_cast<ID3D11Texture2D*>(r))
			                                                 : nullptr;
		}

		Buffer* AsBuffer(ID3D11Resource* r)
		{
			if (!r)
			{
				return nullptr;
			}
			D3D11_RESOURCE_DIMENSION d{};
			r->GetType(&d);
			return (d == D3D11_RESOURCE_DIMENSION_BUFFER) ? static_cast<Buffer*>(static_cast<ID3D11Buffer*>(r))
			                                              : nullptr;
		}

		// ---------------------------------------------------------------- immediate context
		class DeviceContext final : public ID3D11DeviceContext
		{
		public:
			explicit DeviceContext(ID3D11Device* device) : m_device{device} {}
			~DeviceContext() override
			{
				// The names are copied into the lambda because the context is gone when deferred
				// work runs. Testing only the first scratch framebuffer is enough, since
				// ensureOwnObjects makes both together with the others.
				const GLuint vao = m_vao, black = m_blackTexture, sampler = m_defaultSampler;
				GLuint fbos[2] = {m_scratchFbo[0], m_scratchFbo[1]};
				if (vao || black || sampler || fbos[0])
				{
					WithContextOrLater(
					    [=]
					    {
						    glDeleteVertexArrays(1, &vao);
						    glDeleteTextures(1, &black);
						    glDeleteSamplers(1, &sampler);
						    glDeleteFramebuffers(2, fbos);
					    });
				}
			}

			// The context lives and dies with its device.
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				if (riid == __uuidof(IUnknown) || riid == __uuidof(ID3D11DeviceChild) ||
				    riid == __uuidof(ID3D11DeviceContext))
				{
					*object = this;
					AddRef();
					return S_OK;
				}
				*object = nullptr;
				return E_NOINTERFACE;
			}
			// Reference counting forwards to the device, which holds the context as a member. A
			// reference to the context therefore keeps the device, and with it the context, alive.
			ULONG AddRef() override { return m_device->AddRef(); }
			ULONG Release() override { return m_device->Release(); }
			void GetDevice(ID3D11Device** device) override
			{
				*device = m_device;
				m_device->AddRef();
			}

			void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override
			{
				setSlots(m_vsCB, start, count, buffers);
			}
			void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override
			{
				setSlots(m_psCB, start, count, buffers);
			}
			void VSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override
			{
				setSlots(m_vsSRV, start, count, views);
			}
			void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override
			{
				setSlots(m_psSRV, start, count, views);
			}
			void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override
			{
				setSlots(m_vsSampler, start, count, samplers);
			}
			void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override
			{
				setSlots(m_psSampler, start, count, samplers);
			}
			// Shader and layout setters only store the reference; prepareDraw links and binds them
			// at the next draw.
			void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) override { m_vs = shader; }
			void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) override { m_ps = shader; }
			void IASetInputLayout(ID3D11InputLayout* layout) override { m_layout = layout; }
			void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
			                        const UINT* offsets) override
			{
				for (UINT i = 0; i < count && start + i < MaxSlots; ++i)
				{
					m_vb[start + i] = buffers ? buffers[i] : nullptr;
					m_vbStride[start + i] = strides ? strides[i] : 0;
					m_vbOffset[start + i] = offsets ? offsets[i] : 0;
				}
			}
			void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override
			{
				m_ib = buffer;
				m_ibFormat = format;
				m_ibOffset = offset;
			}
			void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override { m_topology = topology; }
			void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView*) override
			{
				for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
				{
					m_rtv[i] = (views && i < count) ? views[i] : nullptr;
				}
			}
			void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT) override
			{
				m_blend = state;
				for (int i = 0; i < 4; ++i)
				{
					m_blendFactor[i] = factor ? factor[i] : 1.0f;
				}
			}
			void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT) override { m_depth = state; }
			void RSSetState(ID3D11RasterizerState* state) override { m_raster = state; }
			void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override
			{
				m_hasViewport = (count > 0 && viewports);
				if (m_hasViewport)
				{
					m_viewport = viewports[0];
				}
			}
			void RSSetScissorRects(UINT count, const D3D11_RECT* rects) override
			{
				m_scissor = (count > 0 && rects) ? rects[0] : D3D11_RECT{0, 0, 0, 0};
			}

			void Draw(UINT vertexCount, UINT startVertex) override
			{
				// Nothing is drawn when prepareDraw returns gl::Invalid, e.g. without a render
				// target in slot 0, a viewport or a linked program.
				if (const GLenum mode = prepareDraw(false); mode != gl::Invalid)
				{
					glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
				}
			}

			void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override
			{
				if (const GLenum mode = prepareDraw(true); mode != gl::Invalid)
				{
					// Every format other than R32_UINT is read as 16-bit indices. The byte offset
					// into the index buffer is IASetIndexBuffer's offset plus startIndex times the
					// index size, e.g. offset 4 and startIndex 10 with 16-bit indices read from
					// byte 24.
					const bool wide = (m_ibFormat == DXGI_FORMAT_R32_UINT);
					const std::size_t offset = m_ibOffset + std::size_t{startIndex} * (wide ? 4 : 2);
					glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount),
					                         wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
					                         reinterpret_cast<const void*>(offset), baseVertex);
				}
			}

			HRESULT Map(ID3D11Resource* resource, UINT sub, D3D11_MAP type, UINT flags,
			            D3D11_MAPPED_SUBRESOURCE* mapped) override
			{
				if (!mapped)
				{
					return E_INVALIDARG;
				}
				*mapped = {};
				if (Texture2D* t = AsTexture(resource))
				{
					const auto& d = t->desc();
					// sub is a mip level. ValidateMap decides which combinations of usage, access
					// flags, bind flags and map type are accepted.
					if (sub >= d.MipLevels ||
					    FAILED(gl::ValidateMap(d.Usage, d.CPUAccessFlags, d.BindFlags, type, flags)))
					{
						return E_INVALIDARG;
					}
					// Points into the texture's CPU copy, whose rows are tight. RowPitch is the
					// level width times bytes per pixel and DepthPitch is one level's size, e.g.
					// 64 pixels of 4 bytes by 32 rows give 256 and 8192.
					mapped->pData = t->cpuLevel(sub);
					mapped->RowPitch = t->levelPitch(sub);
					mapped->DepthPitch = mapped->RowPitch * t->levelHeight(sub);
					return S_OK;
				}
				if (Buffer* b = AsBuffer(resource))
				{
					const auto& d = b->desc();
					if (sub != 0 || FAILED(gl::ValidateMap(d.Usage, d.CPUAccessFlags, d.BindFlags, type, flags)))
					{
						return E_INVALIDARG;
					}
					if (b->isStaging())
					{
						mapped->pData = b->cpu();
					}
					else
					{
						// A non-staging buffer needs the context and a GL name, because the
						// mapping is a GL call.
						if (!HasGLContext() || !b->name())
						{
							return E_FAIL;
						}
						glBindBuffer(GL_COPY_WRITE_BUFFER, b->name());
						const GLbitfield access =
						    GL_MAP_WRITE_BIT | ((type == D3D11_MAP_WRITE_DISCARD) ? GL_MAP_INVALIDATE_BUFFER_BIT
						                                                          : GL_MAP_UNSYNCHRONIZED_BIT);
						// Maps the whole buffer whatever the map type. GL allows unbinding a
						// mapped buffer, and Unmap binds it again to unmap it.
						mapped->pData = glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, d.ByteWidth, access);
						glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
						if (!mapped->pData)
						{
							return E_OUTOFMEMORY;
						}
					}
					mapped->RowPitch = mapped->DepthPitch = d.ByteWidth;
					return S_OK;
				}
				return E_INVALIDARG;
			}

			void Unmap(ID3D11Resource* resource, UINT sub) override
			{
				// Staging resources need nothing here, since their CPU memory is the resource. For
				// a dynamic texture, sub is the level Map handed out, and it is uploaded now.
				if (Texture2D* t = AsTexture(resource))
				{
					if (t->desc().Usage == D3D11_USAGE_DYNAMIC)
					{
						t->uploadLevel(sub);
					}
				}
				else if (Buffer* b = AsBuffer(resource); b && !b->isStaging() && b->name())
				{
					glBindBuffer(GL_COPY_WRITE_BUFFER, b->name());
					glUnmapBuffer(GL_COPY_WRITE_BUFFER);
					glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
				}
			}

			void CopyResource(ID3D11Resource* dst, ID3D11Resource* src) override
			{
				Texture2D* dt = AsTexture(dst);
				Texture2D* st = AsTexture(src);
				if (dt && st)
				{
					const auto &a = dt->desc(), &b = st->desc();
					// Self copies, immutable targets and any mismatch in size, level count, sample
					// count or pixel size are ignored without an error.
					if (dt == st || a.Width != b.Width || a.Height != b.Height || a.MipLevels != b.MipLevels ||
					    a.SampleDesc.Count != b.SampleDesc.Count ||
					    dt->info().bytesPerPixel != st->info().bytesPerPixel || a.Usage == D3D11_USAGE_IMMUTABLE)
					{
						return;
					}
					// Copies level by level through copyRegion, each with a box covering the whole
					// source level.
					for (UINT l = 0; l < a.MipLevels; ++l)
					{
						copyRegion(dt, l, 0, 0, st, l, {0, 0, 0, st->levelWidth(l), st->levelHeight(l), 1});
					}
					return;
				}
				Buffer* db = AsBuffer(dst);
				Buffer* sb = AsBuffer(src);
				// Buffers must be distinct and of equal size; the copy then covers every byte.
				if (db && sb && db != sb && db->desc().ByteWidth == sb->desc().ByteWidth)
				{
					copyBuffer(db, 0, sb, 0, sb->desc().ByteWidth);
				}
			}

			void CopySubresourceRegion(ID3D11Resource* dst, UINT dstSub, UINT x, UINT y, UINT, ID3D11Resource* src,
			                           UINT srcSub, const D3D11_BOX* box) override
			{
				Texture2D* dt = AsTexture(dst);
				Texture2D* st = AsTexture(src);
				if (dt && st)
				{
					// dstSub and srcSub are mip levels, and the z argument is ignored.
					if (dstSub >= dt->desc().MipLevels || srcSub >= st->desc().MipLevels ||
					    dt->info().bytesPerPixel != st->info().bytesPerPixel ||
					    dt->desc().Usage == D3D11_USAGE_IMMUTABLE)
					{
						return;
					}
					D3D11_BOX b = box ? *box : D3D11_BOX{0, 0, 0, st->levelWidth(srcSub), st->levelHeight(srcSub), 1};
					// The box is clipped to the source level, then dropped when it is empty or
					// would run past the destination. A 16-wide box placed at x 56 in a 64-wide
					// level fails, as 56 + 16 > 64.
					b.right = std::min(b.right, st->levelWidth(srcSub));
					b.bottom = std::min(b.bottom, st->levelHeight(srcSub));
					if (b.left >= b.right || b.top >= b.bottom || x + (b.right - b.left) > dt->levelWidth(dstSub) ||
					    y + (b.bottom - b.top) > dt->levelHeight(dstSub))
					{
						return;
					}
					copyRegion(dt, dstSub, x, y, st, srcSub, b);
					return;
				}
				Buffer* db = AsBuffer(dst);
				Buffer* sb = AsBuffer(src);
				if (db && sb)
				{
					// For buffers the box's left and right are byte offsets, with right clipped to
					// the source size. x is the destination byte offset, and copies that would
					// pass the destination's end are dropped.
					const UINT left = box ? box->left : 0;
					const UINT right = box ? std::min(box->right, sb->desc().ByteWidth) : sb->desc().ByteWidth;
					if (left < right && x + (right - left) <= db->desc().ByteWidth)
					{
						copyBuffer(db, x, sb, left, right - left);
					}
				}
			}

			void UpdateSubresource(ID3D11Resource* dst, UINT sub, const D3D11_BOX* box, const void* data, UINT rowPitch,
			                       UINT) override
			{
				if (!data)
				{
					return;
				}
				if (Texture2D* t = AsTexture(dst))
				{
					// Only default-usage, single-sample textures with a GL name take updates; sub
					// is a mip level.
					if (t->desc().Usage != D3D11_USAGE_DEFAULT || t->isMultisampled() || sub >= t->desc().MipLevels ||
					    !t->name())
					{
						return;
					}
					const D3D11_BOX b = box ? *box : D3D11_BOX{0, 0, 0, t->levelWidth(sub), t->levelHeight(sub), 1};
					if (b.left >= b.right || b.top >= b.bottom)
					{
						return;
					}
					glBindTexture(GL_TEXTURE_2D, t->name());
					const UINT bpp = t->info().bytesPerPixel;
					// A rowPitch that is a whole number of pixels becomes GL_UNPACK_ROW_LENGTH for
					// a single upload; any other pitch uploads row by row, each from its own
					// start. E.g. 4-byte pixels with rowPitch 1024 give a row length of 256, while
					// rowPitch 1026 takes the per-row path.
					if (rowPitch % bpp == 0)
					{
						SetPixelStore(rowPitch / bpp);
						glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(sub), static_cast<GLint>(b.left),
						                static_cast<GLint>(b.top), static_cast<GLsizei>(b.right - b.left),
						                static_cast<GLsizei>(b.bottom - b.top), t->info().format, t->info().type, data);
					}
					else
					{
						SetPixelStore(0);
						for (UINT row = b.top; row < b.bottom; ++row)
						{
							glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(sub), static_cast<GLint>(b.left),
							                static_cast<GLint>(row), static_cast<GLsizei>(b.right - b.left), 1,
							                t->info().format, t->info().type,
							                static_cast<const uint8_t*>(data) + std::size_t{row - b.top} * rowPitch);
						}
					}
					SetPixelStore(0);
				}
				else if (Buffer* buf = AsBuffer(dst); buf && buf->desc().Usage == D3D11_USAGE_DEFAULT && buf->name())
				{
					// Box left and right are byte offsets, with right clipped to the buffer size;
					// an empty range writes nothing.
					const UINT left = box ? box->left : 0;
					const UINT right = box ? std::min(box->right, buf->desc().ByteWidth) : buf->desc().ByteWidth;
					if (left < right)
					{
						glBindBuffer(GL_COPY_WRITE_BUFFER, buf->name());
						glBufferSubData(GL_COPY_WRITE_BUFFER, left, right - left, data);
						glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
					}
				}
			}

			void ResolveSubresource(ID3D11Resource* dst, UINT dstSub, ID3D11Resource* src, UINT srcSub,
			                        DXGI_FORMAT format) override
			{
				Texture2D* dt = AsTexture(dst);
				Texture2D* st = AsTexture(src);
				// Accepts only level 0 of a multisampled texture into level 0 of a single-sample
				// texture of the same size. The given format and both textures must share one
				// internal format; anything else is ignored.
				if (!dt || !st || dstSub != 0 || srcSub != 0 || !st->isMultisampled() || dt->isMultisampled() ||
				    dt->desc().Width != st->desc().Width || dt->desc().Height != st->desc().Height ||
				    GetFormatInfo(format).internalFormat != st->info().internalFormat ||
				    dt->info().internalFormat != st->info().internalFormat)
				{
					return;
				}
				// A blit from a multisampled framebuffer to a single-sample one performs the
				// resolve.
				blit(st->framebuffer(), dt->framebuffer(), 0, 0, st->desc().Width, st->desc().Height, 0, 0);
			}

			void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) override
			{
				auto* rtv = Impl<RenderTargetView>(view);
				if (!rtv || !HasGLContext())
				{
					return;
				}
				// Uses the view's framebuffer, so a view of mip level 2 clears only that level.
				const GLuint fbo = rtv->framebuffer();
				if (!fbo)
				{
					return;
				}
				// Direct3D clears ignore the scissor rectangle and the colour write mask.
				glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
				glDisable(GL_SCISSOR_TEST);
				glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
				glClearBufferfv(GL_COLOR, 0, color);
			}

			void Flush() override
			{
				if (HasGLContext())
				{
					glFlush();
				}
			}

		private:
			template <class T, class I, std::size_t N>
			static void setSlots(std::array<ComPtr<T>, N>& slots, UINT start, UINT count, I* const* items)
			{
				// Slots at or past N are dropped and a null items array clears the range, e.g.
				// start 14 and count 4 with N of 16 set slots 14 and 15.
				for (UINT i = 0; i < count && start + i < N; ++i)
				{
					slots[start + i] = items ? items[i] : nullptr;
				}
			}

			void ensureOwnObjects()
			{
				// m_vao stands for all of these objects, which are made together on the first draw
				// or GPU copy that holds the context.
				if (m_vao)
				{
					return;
				}
				glGenVertexArrays(1, &m_vao);
				glGenTextures(1, &m_blackTexture);
				glBindTexture(GL_TEXTURE_2D, m_blackTexture);
				const uint8_t zero[4] = {0, 0, 0, 0};
				SetPixelStore(0);
				// A 1x1 texel of zeros. It is bound for null or unusable views, and to the 2D
				// target beside multisampled textures.
				glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
				glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
				D3D11_SAMPLER_DESC d{};
				d.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
				d.AddressU = d.AddressV = d.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
				d.MaxAnisotropy = 1;
				d.ComparisonFunc = D3D11_COMPARISON_NEVER;
				// The widest float range; Make clamps it to ±1000.
				d.MinLOD = -3.402823466e38f;
				d.MaxLOD = 3.402823466e38f;
				m_defaultSampler = SamplerState::Make(d);
				glGenFramebuffers(2, m_scratchFbo);
			}

			// Copies a same-size rectangle with nearest filtering, and the blit also resolves a
			// multisampled source. On return the draw framebuffer is still drawFbo, the read
			// binding is 0 and sRGB writes are on again.
			void blit(GLuint readFbo, GLuint drawFbo, UINT sx, UINT sy, UINT w, UINT h, UINT dx, UINT dy)
			{
				if (!readFbo || !drawFbo)
				{
					return;
				}
				glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
				glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
				glDisable(GL_SCISSOR_TEST);
				glDisable(GL_FRAMEBUFFER_SRGB); // a copy, not a conversion
				glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
				glBlitFramebuffer(static_cast<GLint>(sx), static_cast<GLint>(sy), static_cast<GLint>(sx + w),
				                  static_cast<GLint>(sy + h), static_cast<GLint>(dx), static_cast<GLint>(dy),
				                  static_cast<GLint>(dx + w), static_cast<GLint>(dy + h), GL_COLOR_BUFFER_BIT,
				                  GL_NEAREST);
				glEnable(GL_FRAMEBUFFER_SRGB);
				glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
			}

			void copyRegion(Texture2D* dt, UINT dl, UINT x, UINT y, Texture2D* st, UINT sl, const D3D11_BOX& b)
			{
				const UINT w = b.right - b.left, h = b.bottom - b.top, bpp = st->info().bytesPerPixel;
				// There are four paths, chosen by where the two textures live: staging to staging
				// in CPU memory, staging to GPU by upload, GPU to staging by readback, and GPU to
				// GPU by blit. Pixel sizes already match, so bpp serves both sides.
				if (st->isStaging() && dt->isStaging())
				{
					for (UINT row = 0; row < h; ++row)
					{
						// Each row starts at the row times the level pitch plus the column times
						// bytes per pixel, on both sides.
						std::memcpy(dt->cpuLevel(dl) + std::size_t{y + row} * dt->levelPitch(dl) + std::size_t{x} * bpp,
						            st->cpuLevel(sl) + std::size_t{b.top + row} * st->levelPitch(sl) +
						                std::size_t{b.left} * bpp,
						            std::size_t{w} * bpp);
					}
					return;
				}
				if (!HasGLContext())
				{
					return;
				}
				if (st->isStaging())
				{
					if (!dt->name() || dt->isMultisampled())
					{
						return;
					}
					glBindTexture(GL_TEXTURE_2D, dt->name());
					// The row length is the staging level's width, so the upload reads the box out
					// of full-width source rows, starting at its top-left byte.
					SetPixelStore(st->levelWidth(sl));
					glTexSubImage2D(
					    GL_TEXTURE_2D, static_cast<GLint>(dl), static_cast<GLint>(x), static_cast<GLint>(y),
					    static_cast<GLsizei>(w), static_cast<GLsizei>(h), dt->info().format, dt->info().type,
					    st->cpuLevel(sl) + std::size_t{b.top} * st->levelPitch(sl) + std::size_t{b.left} * bpp);
					SetPixelStore(0);
					return;
				}
				if (dt->isStaging())
				{
					if (!st->name() || st->isMultisampled())
					{
						return;
					}
					// glGetTexImage reads a whole level. It writes straight into the staging copy
					// only when the box is the whole level at the origin and both levels are
					// equally wide. Otherwise it reads into a temporary buffer and the box rows
					// are copied out. E.g. 64x64 into 64x64 goes direct, while a 32x32 box at
					// 16,16 goes through the buffer.
					const bool whole = (b.left == 0 && b.top == 0 && x == 0 && y == 0 && w == st->levelWidth(sl) &&
					                    h == st->levelHeight(sl) && w == dt->levelWidth(dl));
					std::vector<uint8_t> temp;
					uint8_t* out = dt->cpuLevel(dl);
					if (!whole)
					{
						temp.resize(std::size_t{st->levelPitch(sl)} * st->levelHeight(sl));
						out = temp.data();
					}
					glBindTexture(GL_TEXTURE_2D, st->name());
					SetPixelStore(0);
					glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(sl), st->info().format, st->info().type, out);
					if (!whole)
					{
						for (UINT row = 0; row < h; ++row)
						{
							std::memcpy(
							    dt->cpuLevel(dl) + std::size_t{y + row} * dt->levelPitch(dl) + std::size_t{x} * bpp,
							    temp.data() + std::size_t{b.top + row} * st->levelPitch(sl) + std::size_t{b.left} * bpp,
							    std::size_t{w} * bpp);
						}
					}
					return;
				}
				// GPU to GPU through two scratch framebuffers.
				ensureOwnObjects();
				// Checked after ensureOwnObjects so the scratch framebuffers exist. Each copy
				// reattaches both, so earlier attachments do not matter.
				if (!st->name() || !dt->name())
				{
					return;
				}
				glBindFramebuffer(GL_FRAMEBUFFER, m_scratchFbo[0]);
				glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, st->target(), st->name(),
				                       static_cast<GLint>(sl));
				glBindFramebuffer(GL_FRAMEBUFFER, m_scratchFbo[1]);
				glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, dt->target(), dt->name(),
				                       static_cast<GLint>(dl));
				blit(m_scratchFbo[0], m_scratchFbo[1], b.left, b.top, w, h, x, y);
			}

			// Offsets and size are checked by the callers. Like copyRegion it has four paths by
			// where each buffer lives, and only the staging-to-staging path works without the
			// context.
			void copyBuffer(Buffer* db, UINT dstOffset, Buffer* sb, UINT srcOffset, UINT size)
			{
				if (sb->isStaging() && db->isStaging())
				{
					std::memcpy(db->cpu() + dstOffset, sb->cpu() + srcOffset, size);
				}
				else if (!HasGLContext())
				{
					return;
				}
				else if (db->isStaging())
				{
					glBindBuffer(GL_COPY_READ_BUFFER, sb->name());
					glGetBufferSubData(GL_COPY_READ_BUFFER, srcOffset, size, db->cpu() + dstOffset);
				}
				else if (sb->isStaging())
				{
					glBindBuffer(GL_COPY_WRITE_BUFFER, db->name());
					glBufferSubData(GL_COPY_WRITE_BUFFER, dstOffset, size, sb->cpu() + srcOffset);
				}
				else
				{
					glBindBuffer(GL_COPY_READ_BUFFER, sb->name());
					glBindBuffer(GL_COPY_WRITE_BUFFER, db->name());
					glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, srcOffset, dstOffset, size);
				}
				// Both copy targets end unbound whichever path ran.
				glBindBuffer(GL_COPY_READ_BUFFER, 0);
				glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
			}

			void bindTextures(const std::array<ComPtr<ID3D11ShaderResourceView>, MaxSlots>& views,
			                  const std::array<ComPtr<ID3D11SamplerState>, MaxSlots>& samplers, const UINT unitBase,
			                  Texture2D* target, const uint32_t used)
			{
				if (!used)
				{
					return;
				}
				for (UINT i = 0; i < MaxSlots; ++i)
				{
					if (!(used & (1u << i)))
					{
						continue;
					}
					glActiveTexture(GL_TEXTURE0 + unitBase + i);
					auto* view = Impl<ShaderResourceView>(views[i].Get());
					Texture2D* tex = view ? view->texture() : nullptr;
					// A texture that is the current render target reads as unbound, as Direct3D unbinds it.
					if (tex && (tex == target || !tex->name()))
					{
						tex = nullptr;
					}
					// The 2D target on the same unit gets the black texture, so an earlier 2D
					// binding does not linger beside the multisampled one.
					if (tex && tex->isMultisampled())
					{
						glBindTexture(GL_TEXTURE_2D, m_blackTexture);
						glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, tex->name());
					}
					else if (tex)
					{
						glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
						glBindTexture(GL_TEXTURE_2D, tex->name());
						const auto& d = view->desc();
						const UINT first = d.Texture2D.MostDetailedMip;
						// MipLevels -1 means all levels from first: 10 levels with first 3 give
						// count 7 and a range of 3 to 9.
						const UINT count =
						    (d.Texture2D.MipLevels == UINT(-1)) ? tex->desc().MipLevels - first : d.Texture2D.MipLevels;
						tex->setMipRange(static_cast<GLint>(first), static_cast<GLint>(first + count - 1));
					}
					else
					{
						glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
						glBindTexture(GL_TEXTURE_2D, m_blackTexture); // null resources sample transparent black
					}
					auto* sampler = Impl<SamplerState>(samplers[i].Get());
					const GLuint s = sampler ? sampler->name() : 0;
					// Slots with no sampler, or one without a GL name, use the default sampler.
					glBindSampler(unitBase + i, s ? s : m_defaultSampler);
				}
				glActiveTexture(GL_TEXTURE0);
			}

			// Pipeline state for a draw. Only the scissor test and the colour mask are ever changed by other code
			// (clears, blits, present); the rest is set here alone, so it is skipped while the state objects,
			// blend factor and viewport are those of the last draw. The cache holds references to the state
			// objects, so a remembered address cannot come back as another object.
			void applyStates()
			{
				// Blend
				D3D11_RENDER_TARGET_BLEND_DESC rt{
				    FALSE,           D3D11_BLEND_ONE,  D3D11_BLEND_ZERO,   D3D11_BLEND_OP_ADD,
				    D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
				bool alphaToCoverage = false;
				if (auto* b = Impl<BlendState>(m_blend.Get()))
				{
					rt = b->desc().RenderTarget[0];
					alphaToCoverage = b->desc().AlphaToCoverageEnable;
				}
				// Rasterizer (Direct3D's default: solid, back faces culled, clockwise front, depth clip on)
				D3D11_RASTERIZER_DESC r{
				    D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
				if (auto* rs = Impl<RasterizerState>(m_raster.Get()))
				{
					r = rs->desc();
				}

				// matches compares the bound state objects by address, the blend factor and the
				// viewport. Only when one of them differs is the block below rewritten and then
				// remembered.
				if (!m_applied.matches(*this))
				{
					if (rt.BlendEnable)
					{
						glEnable(GL_BLEND);
						glBlendFuncSeparate(gl::BlendFactor(rt.SrcBlend), gl::BlendFactor(rt.DestBlend),
						                    gl::AlphaBlendFactor(rt.SrcBlendAlpha),
						                    gl::AlphaBlendFactor(rt.DestBlendAlpha));
						glBlendEquationSeparate(gl::BlendOp(rt.BlendOp), gl::BlendOp(rt.BlendOpAlpha));
						glBlendColor(m_blendFactor[0], m_blendFactor[1], m_blendFactor[2], m_blendFactor[3]);
					}
					else
					{
						glDisable(GL_BLEND);
					}
					alphaToCoverage ? glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE) : glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);

					glPolygonMode(GL_FRONT_AND_BACK, (r.FillMode == D3D11_FILL_WIREFRAME) ? GL_LINE : GL_FILL);
					if (r.CullMode == D3D11_CULL_NONE)
					{
						glDisable(GL_CULL_FACE);
					}
					else
					{
						glEnable(GL_CULL_FACE);
						glCullFace((r.CullMode == D3D11_CULL_FRONT) ? GL_FRONT : GL_BACK);
					}
					// Negating clip y mirrors the winding: Direct3D's clockwise is GL's counter-clockwise here.
					glFrontFace(r.FrontCounterClockwise ? GL_CW : GL_CCW);
					// With depth clipping off, GL_DEPTH_CLAMP clamps fragments instead of clipping
					// them.
					r.DepthClipEnable ? glDisable(GL_DEPTH_CLAMP) : glEnable(GL_DEPTH_CLAMP);
					r.AntialiasedLineEnable ? glEnable(GL_LINE_SMOOTH) : glDisable(GL_LINE_SMOOTH);
					glEnable(GL_MULTISAMPLE);

					// Depth: no depth buffers exist in this layer, so only the test switch matters.
					const auto* ds = Impl<DepthStencilState>(m_depth.Get());
					// Without a depth-stencil state, or with depth off, the test is disabled. The
					// compare function and depth mask are set only when the test is on.
					if (ds && ds->desc().DepthEnable)
					{
						glEnable(GL_DEPTH_TEST);
						glDepthFunc(gl::CompareFunc(ds->desc().DepthFunc));
						glDepthMask(ds->desc().DepthWriteMask ? GL_TRUE : GL_FALSE);
					}
					else
					{
						glDisable(GL_DEPTH_TEST);
					}

					if (m_hasViewport)
					{
						// Every render target keeps its top row at GL row 0, so TopLeftY passes
						// straight through as the GL y origin.
						glViewport(static_cast<GLint>(m_viewport.TopLeftX), static_cast<GLint>(m_viewport.TopLeftY),
						           static_cast<GLsizei>(m_viewport.Width), static_cast<GLsizei>(m_viewport.Height));
						glDepthRange(m_viewport.MinDepth, m_viewport.MaxDepth);
					}
					m_applied.remember(*this);
				}

				// Written on every draw because clears, blits and present set all channels. Mask
				// bits 1, 2, 4 and 8 are red, green, blue and alpha.
				glColorMask((rt.RenderTargetWriteMask & 1) != 0, (rt.RenderTargetWriteMask & 2) != 0,
				            (rt.RenderTargetWriteMask & 4) != 0, (rt.RenderTargetWriteMask & 8) != 0);
				if (r.ScissorEnable)
				{
					glEnable(GL_SCISSOR_TEST);
					// Inverted rectangles clamp to zero size: left 10 and right 5 give width 0,
					// which lets no fragment through.
					glScissor(m_scissor.left, m_scissor.top, std::max(0, m_scissor.right - m_scissor.left),
					          std::max(0, m_scissor.bottom - m_scissor.top));
				}
				else
				{
					glDisable(GL_SCISSOR_TEST);
				}
			}

			// Binds everything a draw needs and returns the GL primitive mode, or gl::Invalid to
			// skip the draw. It needs the context, a render target in slot 0, both shaders, a
			// known topology, a viewport, a framebuffer and a linked program. Render target slots
			// above 0 are never drawn to.
			GLenum prepareDraw(const bool indexed)
			{
				if (!HasGLContext())
				{
					return gl::Invalid;
				}
				// Made first, so the VAO, black texture and default sampler exist for the steps
				// below.
				ensureOwnObjects();
				auto* rtv = Impl<RenderTargetView>(m_rtv[0].Get());
				auto* vs = Impl<VertexShader>(m_vs.Get());
				auto* ps = Impl<PixelShader>(m_ps.Get());
				const GLenum mode = gl::Topology(m_topology);
				if (!rtv || !vs || !ps || mode == gl::Invalid || !m_hasViewport)
				{
					return gl::Invalid;
				}
				const GLuint fbo = rtv->framebuffer();
				const LinkedProgram program = linkedProgram(*vs, *ps);
				if (!fbo || !program.name)
				{
					return gl::Invalid;
				}
				glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
				glUseProgram(program.name);
				// Binds only the slots the program's blocks use: vertex ones at binding s and
				// pixel ones at 16 + s. A used slot with no buffer gets 0.
				for (UINT s = 0; s < D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT; ++s)
				{
					if (program.vsBlocks & (1u << s))
					{
						auto* v = Impl<Buffer>(m_vsCB[s].Get());
						glBindBufferBase(GL_UNIFORM_BUFFER, s, v ? v->name() : 0);
					}
					if (program.psBlocks & (1u << s))
					{
						auto* p = Impl<Buffer>(m_psCB[s].Get());
						glBindBufferBase(GL_UNIFORM_BUFFER, PixelBindingBase + s, p ? p->name() : 0);
					}
				}
				// Passing the target's texture makes a view of it sample as black rather than read
				// the image being drawn.
				bindTextures(m_psSRV, m_psSampler, 0, rtv->texture(), program.psTextures);
				bindTextures(m_vsSRV, m_vsSampler, VertexTextureUnitBase, rtv->texture(), program.vsTextures);
				applyStates();

				glBindVertexArray(m_vao);
				uint32_t enabled = 0;
				if (auto* layout = Impl<InputLayout>(m_layout.Get()))
				{
					for (const auto& e : layout->elements())
					{
						// Elements whose slot has no buffer, or a buffer without a GL name, stay
						// disabled.
						auto* vb = Impl<Buffer>(m_vb[e.slot].Get());
						if (!vb || !vb->name())
						{
							continue;
						}
						glBindBuffer(GL_ARRAY_BUFFER, vb->name());
						// Stride and offset come from the slot's IASetVertexBuffers values. The
						// pointer argument is a byte offset into the bound buffer: the slot offset
						// plus the element offset.
						glVertexAttribPointer(
						    e.location, e.format.components, e.format.type, e.format.normalized ? GL_TRUE : GL_FALSE,
						    static_cast<GLsizei>(m_vbStride[e.slot]),
						    reinterpret_cast<const void*>(std::size_t{m_vbOffset[e.slot]} + e.offset));
						glEnableVertexAttribArray(e.location);
						enabled |= (1u << e.location);
					}
				}
				// The single VAO keeps enable flags between draws, so attributes the previous draw
				// enabled and this one does not are switched off.
				for (GLuint i = 0; i < 16; ++i)
				{
					if (!(enabled & (1u << i)) && (m_enabledAttributes & (1u << i)))
					{
						glDisableVertexAttribArray(i);
					}
				}
				m_enabledAttributes = enabled;
				if (indexed)
				{
					auto* ib = Impl<Buffer>(m_ib.Get());
					// An indexed draw without an index buffer that has a GL name is skipped, after
					// the rest of the state has been bound.
					if (!ib || !ib->name())
					{
						return gl::Invalid;
					}
					glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name());
				}
				return mode;
			}

			ID3D11Device* m_device;
			std::array<ComPtr<ID3D11Buffer>, MaxSlots> m_vsCB, m_psCB;
			std::array<ComPtr<ID3D11ShaderResourceView>, MaxSlots> m_vsSRV, m_psSRV;
			std::array<ComPtr<ID3D11SamplerState>, MaxSlots> m_vsSampler, m_psSampler;
			ComPtr<ID3D11VertexShader> m_vs;
			ComPtr<ID3D11PixelShader> m_ps;
			ComPtr<ID3D11InputLayout> m_layout;
			std::array<ComPtr<ID3D11Buffer>, MaxSlots> m_vb;
			std::array<UINT, MaxSlots> m_vbStride{}, m_vbOffset{};
			ComPtr<ID3D11Buffer> m_ib;
			DXGI_FORMAT m_ibFormat = DXGI_FORMAT_R16_UINT;
			UINT m_ibOffset = 0;
			D3D11_PRIMITIVE_TOPOLOGY m_topology = D3D_PRIMITIVE_TOPOLOGY_UNDEFINED;
			std::array<ComPtr<ID3D11RenderTargetView>, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT> m_rtv;
			ComPtr<ID3D11BlendState> m_blend;
			FLOAT m_blendFactor[4] = {1, 1, 1, 1};
			ComPtr<ID3D11DepthStencilState> m_depth;
			ComPtr<ID3D11RasterizerState> m_raster;
			D3D11_VIEWPORT m_viewport{};
			bool m_hasViewport = false;
			D3D11_RECT m_scissor{};
			// The program of the last draw: consecutive draws with the same shaders skip the shared cache's lock.
			// Shader serials are never reused, so a remembered pair cannot name another program.
			LinkedProgram linkedProgram(VertexShader& vs, PixelShader& ps)
			{
				const std::pair key{vs.serial(), ps.serial()};
				// A failed link has name 0 and goes back to LinkProgram on each draw, which either
				// finds the stored failure or tries again.
				if (!m_lastProgram.name || key != m_lastProgramKey)
				{
					m_lastProgram = LinkProgram(vs, ps);
					m_lastProgramKey = key;
				}
				return m_lastProgram;
			}

			// What applyStates last set, beyond the scissor test and the colour mask.
			struct AppliedStates
			{
				// False until the first remember, so the first draw writes every state.
				bool valid = false;
				ComPtr<ID3D11BlendState> blend;
				ComPtr<ID3D11RasterizerState> raster;
				ComPtr<ID3D11DepthStencilState> depth;
				FLOAT blendFactor[4] = {};
				bool hasViewport = false;
				D3D11_VIEWPORT viewport{};

				[[nodiscard]] bool matches(const DeviceContext& c) const noexcept
				{
					const auto& v = c.m_viewport;
					// Viewports are compared only when both sides have one. Blend factors compare
					// as floats, so a NaN factor never matches.
					return valid && blend.Get() == c.m_blend.Get() && raster.Get() == c.m_raster.Get() &&
					       depth.Get() == c.m_depth.Get() && blendFactor[0] == c.m_blendFactor[0] &&
					       blendFactor[1] == c.m_blendFactor[1] && blendFactor[2] == c.m_blendFactor[2] &&
					       blendFactor[3] == c.m_blendFactor[3] && hasViewport == c.m_hasViewport &&
					       (!hasViewport || (viewport.TopLeftX == v.TopLeftX && viewport.TopLeftY == v.TopLeftY &&
					                         viewport.Width == v.Width && viewport.Height == v.Height &&
					                         viewport.MinDepth == v.MinDepth && viewport.MaxDepth == v.MaxDepth));
				}
				void remember(const DeviceContext& c)
				{
					valid = true;
					blend = c.m_blend;
					raster = c.m_raster;
					depth = c.m_depth;
					std::copy(std::begin(c.m_blendFactor), std::end(c.m_blendFactor), blendFactor);
					hasViewport = c.m_hasViewport;
					viewport = c.m_viewport;
				}
			} m_applied;

			// Made by ensureOwnObjects and deleted in the destructor; m_defaultSampler serves
			// slots without a usable sampler.
			GLuint m_vao = 0, m_blackTexture = 0, m_defaultSampler = 0;
			std::pair<uint64_t, uint64_t> m_lastProgramKey{};
			LinkedProgram m_lastProgram;
			GLuint m_scratchFbo[2] = {0, 0};
			// One bit per attribute location, 0 to 15, that the last draw enabled.
			uint32_t m_enabledAttributes = 0;
		};

		// ---------------------------------------------------------------- device
		std::string ShaderText(const void* byteCode, const SIZE_T length)
		{
			// The byte code must start with the 4-byte ORB_SHADER_TAG, and the rest is GLSL text.
			// Null, shorter or untagged input gives an empty string, which both callers reject.
			if (!byteCode || length < 4 || std::memcmp(byteCode, ORB_SHADER_TAG, 4) != 0)
			{
				return {};
			}
			return std::string(static_cast<const char*>(byteCode) + 4, length - 4);
		}

		template <class T, class I, class... Args> HRESULT Hand(I** out, Args&&... args)
		{
			if (!out)
			{
				return S_FALSE; // validation only, as Direct3D answers a null output
			}
			*out = new T(std::forward<Args>(args)...);
			return S_OK;
		}

		class Device final : public ComObject<ID3D11Device>
		{
		public:
			// The context is a member built with this device, so it needs no separate allocation
			// and dies with the device.
			explicit Device(D3D_FEATURE_LEVEL level) : m_level{level}, m_context{this} {}

			HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<ID3D11Device>(riid, object); }

			HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* init,
			                     ID3D11Buffer** out) override
			{
				// init with a null pSysMem is rejected before ValidateBuffer sees the description.
				if (!desc || (init && !init->pSysMem) || FAILED(gl::ValidateBuffer(*desc, init != nullptr)))
				{
					return E_INVALIDARG;
				}
				return materialised<Buffer>(out, this, *desc, init);
			}

			HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* init,
			                        ID3D11Texture2D** out) override
			{
				if (!desc || FAILED(gl::ValidateTexture2D(*desc, init != nullptr)))
				{
					return E_INVALIDARG;
				}
				// Initial data needs a non-null pointer for every level, with MipLevels 0 counting
				// the full chain as Texture2D's constructor does.
				const UINT levels = desc->MipLevels ? desc->MipLevels : gl::FullMipCount(desc->Width, desc->Height);
				for (UINT l = 0; init && l < levels; ++l)
				{
					if (!init[l].pSysMem)
					{
						return E_INVALIDARG;
					}
				}
				return materialised<Texture2D>(out, this, *desc, init);
			}

			HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
			                                 ID3D11ShaderResourceView** out) override
			{
				Texture2D* t = AsTexture(resource);
				if (!t || !(t->desc().BindFlags & D3D11_BIND_SHADER_RESOURCE))
				{
					return E_INVALIDARG;
				}
				// Without desc the view gets the texture's format and every level from 0.
				D3D11_SHADER_RESOURCE_VIEW_DESC d{};
				d.Format = t->desc().Format;
				d.ViewDimension = t->isMultisampled() ? D3D11_SRV_DIMENSION_TEXTURE2DMS : D3D11_SRV_DIMENSION_TEXTURE2D;
				d.Texture2D = {0, t->desc().MipLevels};
				if (desc)
				{
					const bool ms = (desc->ViewDimension == D3D11_SRV_DIMENSION_TEXTURE2DMS);
					if ((desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != t->desc().Format) ||
					    ms != t->isMultisampled() || (!ms && desc->ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D))
					{
						return E_INVALIDARG;
					}
					if (!ms)
					{
						const UINT first = desc->Texture2D.MostDetailedMip;
						// MipLevels -1 means all levels from first. min keeps the subtraction from
						// wrapping when first is past the end: first 12 of 10 levels gives count
						// 0, and the check below then fails.
						const UINT count = (desc->Texture2D.MipLevels == UINT(-1))
						                       ? t->desc().MipLevels - std::min(first, t->desc().MipLevels)
						                       : desc->Texture2D.MipLevels;
						if (first >= t->desc().MipLevels || count == 0 || first + count > t->desc().MipLevels)
						{
							return E_INVALIDARG;
						}
						d.Texture2D = {first, count};
					}
				}
				return Hand<ShaderResourceView>(out, this, t, d);
			}

			HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
			                               ID3D11RenderTargetView** out) override
			{
				Texture2D* t = AsTexture(resource);
				if (!t || !(t->desc().BindFlags & D3D11_BIND_RENDER_TARGET))
				{
					return E_INVALIDARG;
				}
				D3D11_RENDER_TARGET_VIEW_DESC d{};
				d.Format = t->desc().Format;
				// Without desc the view gets the texture's format and, for a single-sample
				// texture, level 0.
				d.ViewDimension = t->isMultisampled() ? D3D11_RTV_DIMENSION_TEXTURE2DMS : D3D11_RTV_DIMENSION_TEXTURE2D;
				if (desc)
				{
					const bool ms = (desc->ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2DMS);
					if ((desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != t->desc().Format) ||
					    ms != t->isMultisampled() || (!ms && desc->ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D) ||
					    (!ms && desc->Texture2D.MipSlice >= t->desc().MipLevels))
					{
						return E_INVALIDARG;
					}
					if (!ms)
					{
						d.Texture2D.MipSlice = desc->Texture2D.MipSlice;
					}
				}
				return Hand<RenderTargetView>(out, this, t, d);
			}

			HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* byteCode,
			                          SIZE_T length, ID3D11InputLayout** out) override
			{
				const std::string text = ShaderText(byteCode, length);
				// The layout needs tagged shader text and between 1 and 16 elements.
				if (!elements || count == 0 || count > 16 || text.empty())
				{
					return E_INVALIDARG;
				}
				std::vector<InputLayout::Element> list;
				std::array<UINT, MaxSlots> next{};
				std::vector<std::string> semantics;
				for (UINT i = 0; i < count; ++i)
				{
					const auto& e = elements[i];
					const auto format = gl::GetAttributeFormat(e.Format);
					if (!e.SemanticName || !format.components || e.InputSlot >= MaxSlots ||
					    e.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA)
					{
						return E_INVALIDARG;
					}
					// Appended elements follow the previous element of the same slot. A 12-byte
					// element at offset 0 followed by an appended 8-byte one puts the second at 12
					// and the next append at 20.
					const UINT offset =
					    (e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT) ? next[e.InputSlot] : e.AlignedByteOffset;
					next[e.InputSlot] = offset + format.bytes;
					// Name and index form the semantic, e.g. 'TexCoord' with index 1 becomes
					// TEXCOORD1. That is the same spelling UpperSemantic gives a shader input
					// named in_texcoord1.
					const std::string semantic =
					    UpperSemantic(std::string{e.SemanticName} + std::to_string(e.SemanticIndex));
					semantics.push_back(semantic);
					list.push_back({SemanticLocation(semantic), e.InputSlot, offset, format});
				}
				// Every input of the vertex shader must be fed by the layout.
				VertexShader probe{nullptr, text};
				// The probe only parses the shader's inputs and is never materialised, so it makes
				// no GL objects. Each input must name a semantic the layout provides.
				for (const auto& [name, location] : probe.inputs())
				{
					if (std::find(semantics.begin(), semantics.end(), UpperSemantic(name)) == semantics.end())
					{
						return E_INVALIDARG;
					}
				}
				return Hand<InputLayout>(out, this, std::move(list));
			}

			HRESULT CreateVertexShader(const void* byteCode, SIZE_T length, ID3D11ClassLinkage*,
			                           ID3D11VertexShader** out) override
			{
				return createShader<VertexShader>(byteCode, length, out);
			}

			HRESULT CreatePixelShader(const void* byteCode, SIZE_T length, ID3D11ClassLinkage*,
			                          ID3D11PixelShader** out) override
			{
				return createShader<PixelShader>(byteCode, length, out);
			}

			HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** out) override
			{
				// States are validated and stored as given; nothing is made in GL until a draw
				// applies them.
				return (desc && SUCCEEDED(gl::ValidateBlend(*desc))) ? Hand<BlendState>(out, this, *desc)
				                                                     : E_INVALIDARG;
			}
			HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc,
			                                ID3D11DepthStencilState** out) override
			{
				return (desc && SUCCEEDED(gl::ValidateDepthStencil(*desc))) ? Hand<DepthStencilState>(out, this, *desc)
				                                                            : E_INVALIDARG;
			}
			HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** out) override
			{
				return (desc && SUCCEEDED(gl::ValidateRasterizer(*desc))) ? Hand<RasterizerState>(out, this, *desc)
				                                                          : E_INVALIDARG;
			}
			HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** out) override
			{
				// Samplers, like buffers and textures, get their GL objects now or at the next
				// present.
				return (desc && SUCCEEDED(gl::ValidateSampler(*desc))) ? materialised<SamplerState>(out, this, *desc)
				                                                       : E_INVALIDARG;
			}

			D3D_FEATURE_LEVEL GetFeatureLevel() override { return m_level; }
			// Hands out the member context with a device reference, since the context counts
			// through its device.
			void GetImmediateContext(ID3D11DeviceContext** context) override
			{
				*context = &m_context;
				AddRef();
			}

		private:
			// Made now on the context thread; elsewhere validated now and made at the next present.
			template <class T, class I, class... Args> HRESULT materialised(I** out, Args&&... args)
			{
				if (!out)
				{
					return S_FALSE;
				}
				auto* object = new T(std::forward<Args>(args)...);
				if (HasGLContext())
				{
					// With the context current, a failed GL creation releases the object and
					// reports out of memory.
					if (!object->ensure())
					{
						object->Release();
						*out = nullptr;
						return E_OUTOFMEMORY;
					}
				}
				else
				{
					// An extra reference keeps the object alive until the deferred ensure runs at
					// the next present, even if the caller releases it first.
					object->AddRef();
					DeferGLWork(
					    [object]
					    {
						    object->ensure();
						    object->Release();
					    });
				}
				*out = object;
				return S_OK;
			}

			template <class T, class I> HRESULT createShader(const void* byteCode, SIZE_T length, I** out)
			{
				// Untagged byte code fails even when out is null.
				std::string text = ShaderText(byteCode, length);
				if (text.empty())
				{
					return E_INVALIDARG;
				}
				if (!out)
				{
					return S_FALSE;
				}
				auto* shader = new T(this, std::move(text));
				// With the context current the shader compiles now, and a failure logs the
				// compiler message and fails creation. Otherwise the compile waits for the next
				// present, and a failure then shows only as name 0, which makes draws with the
				// shader skip.
				if (HasGLContext() && !shader->name())
				{
					::OutputDebugStringW(u"d3d11: shader compilation failed\n");
					// Widens each byte of the log to a 16-bit character for OutputDebugStringW.
					std::u16string log(shader->log().begin(), shader->log().end());
					::OutputDebugStringW(log.c_str());
					shader->Release();
					*out = nullptr;
					return E_INVALIDARG;
				}
				if (!HasGLContext())
				{
					shader->AddRef();
					DeferGLWork(
					    [shader]
					    {
						    shader->ensure();
						    shader->Release();
					    });
				}
				*out = shader;
				return S_OK;
			}

			D3D_FEATURE_LEVEL m_level;
			DeviceContext m_context;
		};

		// ---------------------------------------------------------------- dxgi
		struct FakeAdapterList
		{
			std::mutex mutex;
			bool active = false;
			std::vector<FakeAdapter> adapters;
		};
		FakeAdapterList& Fakes()
		{
			static FakeAdapterList list;
			return list;
		}

		class Output final : public ComObject<IDXGIOutput>
		{
		public:
			explicit Output(int display) : m_display{display} {}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<IDXGIObject, IDXGIOutput>(riid, object);
			}
			HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override
			{
				if (!desc)
				{
					return E_INVALIDARG;
				}
				*desc = {};
				// The device name counts displays from 1: SDL display 0 is reported as DISPLAY1.
				const std::string name = "\\\\.\\DISPLAY" + std::to_string(m_display + 1);
				std::copy(name.begin(), name.end(), desc->DeviceName);
				SDL_Rect r{};
				if (SDL_GetDisplayBounds(m_display, &r) != 0)
				{
					return DXGI_ERROR_NOT_FOUND;
				}
				// Desktop coordinates are SDL's display bounds as left, top, right and bottom.
				desc->DesktopCoordinates = {r.x, r.y, r.x + r.w, r.y + r.h};
				desc->AttachedToDesktop = TRUE;
				desc->Rotation = 1;
				return S_OK;
			}
			[[nodiscard]] int display() const noexcept { return m_display; }

		private:
			int m_display;
		};

		class Adapter final : public ComObject<IDXGIAdapter2>
		{
		public:
			explicit Adapter(const DXGI_ADAPTER_DESC2& desc) : m_desc{desc} {}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<IDXGIObject, IDXGIAdapter, IDXGIAdapter1, IDXGIAdapter2>(riid, object);
			}
			HRESULT EnumOutputs(UINT index, IDXGIOutput** out) override
			{
				if (!out)
				{
					return E_INVALIDARG;
				}
				// Each index below SDL's display count gives a new Output, whichever adapter is
				// asked.
				if (static_cast<int>(index) >= SDL_GetNumVideoDisplays())
				{
					*out = nullptr;
					return DXGI_ERROR_NOT_FOUND;
				}
				*out = new Output(static_cast<int>(index));
				return S_OK;
			}
			HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
			{
				if (!desc)
				{
					return E_INVALIDARG;
				}
				// DXGI_ADAPTER_DESC2 starts with the DXGI_ADAPTER_DESC fields, so copying that
				// prefix fills the older structure.
				std::memcpy(desc, &m_desc, sizeof(DXGI_ADAPTER_DESC));
				return S_OK;
			}
			HRESULT GetDesc2(DXGI_ADAPTER_DESC2* desc) override
			{
				if (!desc)
				{
					return E_INVALIDARG;
				}
				*desc = m_desc;
				return S_OK;
			}
			[[nodiscard]] bool isSoftware() const noexcept { return (m_desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0; }

		private:
			DXGI_ADAPTER_DESC2 m_desc;
		};

		// Case-sensitive substring tests over vendor and renderer together, in this order, so the
		// first name found wins.
		UINT VendorIdFrom(const std::string& vendor, const std::string& renderer)
		{
			const std::string text = vendor + " " + renderer;
			if (text.find("NVIDIA") != std::string::npos)
			{
				return 0x10DE;
			}
			if (text.find("AMD") != std::string::npos || text.find("ATI") != std::string::npos)
			{
				return 0x1002;
			}
			if (text.find("Intel") != std::string::npos)
			{
				return 0x8086;
			}
			return 0x10005; // Mesa's software rasterisers and anything unnamed
		}

		// When fake adapters are active they replace the real list. Otherwise one adapter
		// describes the GL renderer, with no dedicated memory and the software flag from
		// IsSoftwareRenderer. Each adapter's LUID low part is its position counted from 1.
		std::vector<ComPtr<Adapter>> ListAdapters()
		{
			std::vector<ComPtr<Adapter>> list;
			const auto make = [&list](const std::u16string& name, UINT vendor, SIZE_T memory, bool software)
			{
				DXGI_ADAPTER_DESC2 d{};
				// At most 127 characters, leaving the last element of the zero-filled description
				// as its terminator.
				const std::size_t n = std::min<std::size_t>(name.size(), 127);
				std::copy_n(name.begin(), n, d.Description);
				d.VendorId = vendor;
				d.DedicatedVideoMemory = memory;
				d.Flags = software ? DXGI_ADAPTER_FLAG_SOFTWARE : DXGI_ADAPTER_FLAG_NONE;
				d.AdapterLuid = {static_cast<DWORD>(list.size() + 1), 0};
				ComPtr<Adapter> a;
				a.Attach(new Adapter(d));
				list.push_back(a);
			};
			{
				auto& f = Fakes();
				std::lock_guard lock{f.mutex};
				// Fakes are read under the same lock SetFakeAdapters and ClearFakeAdapters take.
				if (f.active)
				{
					for (const auto& a : f.adapters)
					{
						make(a.description ? std::u16string{a.description} : std::u16string{}, a.vendorId,
						     a.dedicatedVideoMemory, a.software);
					}
					return list;
				}
			}
			// Without a context the list is empty; EnumAdapters then reports no adapters and lists
			// again on its next call.
			if (!EnsureGLContext())
			{
				return list;
			}
			const std::string& renderer = GLRendererName();
			make(std::u16string(renderer.begin(), renderer.end()), VendorIdFrom(GLVendorName(), renderer), 0,
			     IsSoftwareRenderer(renderer));
			return list;
		}

		class SwapChain final : public ComObject<IDXGISwapChain1>
		{
		public:
			// Holds a counted device reference and a counted back buffer; the window handles are
			// kept as given.
			SwapChain(ID3D11Device* device, HWND window, SDL_Window* sdl, const DXGI_SWAP_CHAIN_DESC1& desc)
			    : m_device{device}, m_hwnd{window}, m_window{sdl}, m_desc{desc}
			{
			}
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<IDXGIObject, IDXGIDeviceSubObject, IDXGISwapChain, IDXGISwapChain1>(riid, object);
			}

			// Makes a single-sample, single-level texture through the device, usable as a render
			// target and a shader resource. The swap chain keeps the reference CreateTexture2D
			// returned.
			HRESULT makeBackBuffer()
			{
				D3D11_TEXTURE2D_DESC d{};
				d.Width = m_desc.Width;
				d.Height = m_desc.Height;
				d.MipLevels = 1;
				d.ArraySize = 1;
				d.Format = m_desc.Format;
				d.SampleDesc = {1, 0};
				d.Usage = D3D11_USAGE_DEFAULT;
				d.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
				ID3D11Texture2D* texture = nullptr;
				const HRESULT hr = m_device->CreateTexture2D(&d, nullptr, &texture);
				if (FAILED(hr))
				{
					return hr;
				}
				m_backBuffer.Attach(static_cast<Texture2D*>(texture));
				return S_OK;
			}

			HRESULT Present(UINT syncInterval, UINT) override
			{
				if (!HasGLContext())
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				// Deferred GL work runs first, even when the window is hidden or minimised and
				// nothing is shown.
				RunDeferredGLWork();
				if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
				{
					return DXGI_STATUS_OCCLUDED;
				}
				if (!BindGLContextToWindow(m_window))
				{
					return DXGI_ERROR_DEVICE_REMOVED;
				}
				// Any non-zero sync interval becomes 1. SDL is told only when the value changes,
				// and m_interval starts at -1, so the first present always sets it.
				const int interval = (syncInterval > 0) ? 1 : 0;
				if (interval != m_interval)
				{
					SDL_GL_SetSwapInterval(interval);
					m_interval = interval;
				}
				int w = 0, h = 0;
				SDL_GL_GetDrawableSize(m_window, &w, &h);
				// The blit reads level 0 of the back buffer and writes the window's default
				// framebuffer. sRGB encoding and scissoring are off and every channel is enabled,
				// so it is a plain copy.
				glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backBuffer->framebuffer());
				glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
				glDisable(GL_SCISSOR_TEST);
				glDisable(GL_FRAMEBUFFER_SRGB);
				glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
				// The only flip: row 0 of the back buffer is the top of the window.
				glBlitFramebuffer(0, 0, static_cast<GLint>(m_desc.Width), static_cast<GLint>(m_desc.Height), 0, h, w, 0,
				                  GL_COLOR_BUFFER_BIT,
				                  (w == static_cast<int>(m_desc.Width) && h == static_cast<int>(m_desc.Height))
				                      ? GL_NEAREST
				                      : GL_LINEAR);
				// Restored for the draws that follow, as blit does.
				glEnable(GL_FRAMEBUFFER_SRGB);
				glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
				SDL_GL_SwapWindow(m_window);
				// Only an out-of-memory error reported here counts as device loss; other errors
				// still give S_OK.
				return (glGetError() == GL_OUT_OF_MEMORY) ? DXGI_ERROR_DEVICE_REMOVED : S_OK;
			}

			HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override
			{
				if (!surface || buffer != 0 || !m_backBuffer)
				{
					return E_INVALIDARG;
				}
				// Only buffer 0 exists; any other index is rejected.
				return m_backBuffer->QueryInterface(riid, surface);
			}

			HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override
			{
				// Direct3D refuses while anything else still holds the back buffer.
				if (m_backBuffer && m_backBuffer->refCount() > 1)
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				// A zero width or height takes the window's drawable size, at least 1 pixel.
				if (width == 0 || height == 0)
				{
					int w = 0, h = 0;
					SDL_GL_GetDrawableSize(m_window, &w, &h);
					width = width ? width : static_cast<UINT>(std::max(w, 1));
					height = height ? height : static_cast<UINT>(std::max(h, 1));
				}
				if (format != DXGI_FORMAT_UNKNOWN && !GetFormatInfo(format).renderable)
				{
					return E_INVALIDARG;
				}
				const DXGI_SWAP_CHAIN_DESC1 old = m_desc;
				m_desc.BufferCount = count ? count : m_desc.BufferCount;
				m_desc.Width = width;
				m_desc.Height = height;
				m_desc.Format = (format != DXGI_FORMAT_UNKNOWN) ? format : m_desc.Format;
				m_desc.Flags = flags;
				// The old back buffer is released before the new one is made. On failure the old
				// description is restored and a back buffer rebuilt from it, but the failing
				// result is still returned.
				m_backBuffer.Reset();
				const HRESULT hr = makeBackBuffer();
				if (FAILED(hr))
				{
					m_desc = old;
					makeBackBuffer();
				}
				return hr;
			}

			HRESULT GetContainingOutput(IDXGIOutput** output) override
			{
				if (!output)
				{
					return E_INVALIDARG;
				}
				// A new Output for the display holding the window; SDL's negative index means
				// none.
				const int display = SDL_GetWindowDisplayIndex(m_window);
				if (display < 0)
				{
					*output = nullptr;
					return DXGI_ERROR_NOT_FOUND;
				}
				*output = new Output(display);
				return S_OK;
			}

			HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override
			{
				if (!desc)
				{
					return E_INVALIDARG;
				}
				*desc = m_desc;
				return S_OK;
			}

		private:
			ComPtr<ID3D11Device> m_device;
			HWND m_hwnd;
			SDL_Window* m_window;
			DXGI_SWAP_CHAIN_DESC1 m_desc;
			ComPtr<Texture2D> m_backBuffer;
			int m_interval = -1;
		};

		class Factory final : public ComObject<IDXGIFactory5>
		{
		public:
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<IDXGIObject, IDXGIFactory, IDXGIFactory1, IDXGIFactory2, IDXGIFactory5>(riid, object);
			}
			HRESULT EnumAdapters(UINT index, IDXGIAdapter** out) override
			{
				if (!out)
				{
					return E_INVALIDARG;
				}
				*out = nullptr;
				if (m_adapters.empty())
				{
					// The list is made on first use and kept for the factory's life, so later
					// fake-adapter changes do not reach it. An empty list is made again on the
					// next call.
					m_adapters = ListAdapters();
				}
				if (index >= m_adapters.size())
				{
					return DXGI_ERROR_NOT_FOUND;
				}
				*out = m_adapters[index].Get();
				(*out)->AddRef();
				return S_OK;
			}
			HRESULT MakeWindowAssociation(HWND window, UINT flags) override
			{
				// Flags outside the accepted set are refused, and a non-null window must be one
				// GetSdlWindow knows.
				if (flags & ~(DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER | 4u))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				// Nothing watches the window's messages here, so every association is already what was asked.
				return (window && !GetSdlWindow(window)) ? DXGI_ERROR_INVALID_CALL : S_OK;
			}
			HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
			                               const DXGI_SWAP_CHAIN_FULLSCREEN_DESC*, IDXGIOutput*,
			                               IDXGISwapChain1** out) override
			{
				SDL_Window* sdl = GetSdlWindow(window);
				ComPtr<ID3D11Device> d3d;
				if (!device || !desc || !out || !sdl ||
				    FAILED(
				        device->QueryInterface(__uuidof(ID3D11Device), reinterpret_cast<void**>(d3d.GetAddressOf()))))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				*out = nullptr;
				const bool flip = (desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_DISCARD ||
				                   desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
				// Back buffers must be renderable 4-byte formats with one sample and 1 to 16
				// buffers. Flip models need at least 2 buffers and refuse R8G8B8A8_UNORM_SRGB.
				if (!GetFormatInfo(desc->Format).renderable || GetFormatInfo(desc->Format).bytesPerPixel != 4 ||
				    desc->SampleDesc.Count != 1 || desc->BufferCount < (flip ? 2u : 1u) || desc->BufferCount > 16 ||
				    (flip && desc->Format == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				// The context is bound to the window here, so creation fails on a thread without
				// the context.
				if (!HasGLContext() || !BindGLContextToWindow(sdl))
				{
					return DXGI_ERROR_INVALID_CALL;
				}
				DXGI_SWAP_CHAIN_DESC1 d = *desc;
				// A zero size takes the window's drawable size, at least 1 pixel, as ResizeBuffers
				// does.
				if (d.Width == 0 || d.Height == 0)
				{
					int w = 0, h = 0;
					SDL_GL_GetDrawableSize(sdl, &w, &h);
					d.Width = d.Width ? d.Width : static_cast<UINT>(std::max(w, 1));
					d.Height = d.Height ? d.Height : static_cast<UINT>(std::max(h, 1));
				}
				auto* chain = new SwapChain(d3d.Get(), window, sdl, d);
				if (const HRESULT hr = chain->makeBackBuffer(); FAILED(hr))
				{
					chain->Release();
					return hr;
				}
				*out = chain;
				return S_OK;
			}

		private:
			std::vector<ComPtr<Adapter>> m_adapters;
		};
	} // namespace

	// An unchecked cast: output must come from this layer's EnumOutputs or GetContainingOutput. A
	// failed SDL query gives 0, as does a null output.
	double GetOutputRefreshRate(IDXGIOutput* output)
	{
		if (!output)
		{
			return 0.0;
		}
		SDL_DisplayMode mode{};
		if (SDL_GetCurrentDisplayMode(static_cast<Output*>(output)->display(), &mode) != 0)
		{
			return 0.0;
		}
		return mode.refresh_rate;
	}

	// Replaces any earlier list and makes factories list these instead of the GL renderer. A
	// factory that has already listed keeps what it has.
	void SetFakeAdapters(const FakeAdapter* adapters, UINT count)
	{
		auto& f = Fakes();
		std::lock_guard lock{f.mutex};
		f.active = true;
		f.adapters.assign(adapters, adapters + count);
	}

	// Turns fakes off, so factories that list after this see the GL renderer again.
	void ClearFakeAdapters()
	{
		auto& f = Fakes();
		std::lock_guard lock{f.mutex};
		f.active = false;
		f.adapters.clear();
	}
} // namespace orb::platform

HRESULT CreateDXGIFactory1(REFIID riid, void** factory)
{
	if (!factory)
	{
		return E_INVALIDARG;
	}
	// Only the QueryInterface result reaches the caller; the factory's creation reference is
	// released either way.
	auto* f = new orb::platform::Factory();
	const HRESULT hr = f->QueryInterface(riid, factory);
	f->Release();
	return hr;
}

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context)
{
	using namespace orb::platform;
	if (device)
	{
		*device = nullptr;
	}
	if (context)
	{
		*context = nullptr;
	}
	// An adapter requires driver type UNKNOWN, and UNKNOWN requires an adapter. Software modules
	// and other SDK versions are refused.
	if (sdkVersion != D3D11_SDK_VERSION || software || (adapter && driverType != D3D_DRIVER_TYPE_UNKNOWN) ||
	    (!adapter && driverType == D3D_DRIVER_TYPE_UNKNOWN))
	{
		return E_INVALIDARG;
	}
	D3D_FEATURE_LEVEL level{};
	if (const HRESULT hr = gl::ChooseFeatureLevel(featureLevels, featureLevelCount, &level); FAILED(hr))
	{
		return hr;
	}
	if (flags & D3D11_CREATE_DEVICE_DEBUG)
	{
		return gl::DXGI_ERROR_UNSUPPORTED; // no debug layer
	}
	switch (driverType)
	{
	case D3D_DRIVER_TYPE_UNKNOWN:
		// The adapter must come from this layer's factory. The casts walk its interface chain back
		// to Adapter, whose flags decide whether it is software.
		if (static_cast<Adapter*>(static_cast<IDXGIAdapter2*>(static_cast<IDXGIAdapter1*>(adapter)))->isSoftware())
		{
			return gl::DXGI_ERROR_UNSUPPORTED;
		}
		break;
	case D3D_DRIVER_TYPE_HARDWARE:
		// Hardware is refused when GL reports a software renderer, while WARP accepts either.
		if (!EnsureGLContext() || IsSoftwareRenderer(GLRendererName()))
		{
			return gl::DXGI_ERROR_UNSUPPORTED;
		}
		break;
	case D3D_DRIVER_TYPE_WARP:
		break;
	default:
		return gl::DXGI_ERROR_UNSUPPORTED; // no reference rasteriser
	}
	if (!EnsureGLContext())
	{
		return gl::DXGI_ERROR_UNSUPPORTED;
	}
	if (featureLevel)
	{
		*featureLevel = level;
	}
	// With neither out pointer, the call only validates and reports the feature level.
	if (!device && !context)
	{
		return S_FALSE;
	}
	auto* d = new Device(level);
	if (context)
	{
		d->GetImmediateContext(context);
	}
	if (device)
	{
		*device = d;
	}
	else
	{
		// Without a device out pointer the creation reference is released at once. The context
		// reference, being a device reference, keeps the device alive.
		d->Release();
	}
	return S_OK;
}
