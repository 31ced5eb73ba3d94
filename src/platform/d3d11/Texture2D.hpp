#pragma once
// 2D textures: GL texture (or multisample texture) plus the CPU copy that staging and dynamic textures map.
#include <algorithm>
#include <cstdint>
#include <vector>
#include "platform/d3d11/DeviceChild.hpp"

namespace orb::platform::d3d11
{
	class Texture2D final : public Child<ID3D11Texture2D>, public Materialisable
	{
	public:
		Texture2D(ID3D11Device* device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init);

		~Texture2D() override;

		HRESULT QueryInterface(REFIID riid, void** object) override;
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
		[[nodiscard]] GLuint name() noexcept { return ensure() ? m_texture : 0; }
		[[nodiscard]] UINT levelWidth(UINT l) const noexcept { return std::max(1u, m_desc.Width >> l); }
		[[nodiscard]] UINT levelHeight(UINT l) const noexcept { return std::max(1u, m_desc.Height >> l); }
		[[nodiscard]] UINT levelPitch(UINT l) const noexcept { return levelWidth(l) * m_info.bytesPerPixel; }
		[[nodiscard]] uint8_t* cpuLevel(UINT l) noexcept { return m_cpu.data() + m_levelOffsets[l]; }

		// Framebuffer with level 0 attached (copies, resolves, present).
		GLuint framebuffer();

		static GLuint MakeFramebuffer(const GLuint texture, const GLenum target, const GLint level);

		// Explicit mip range so that sampling never reads levels the view does not cover.
		void setMipRange(const GLint base, const GLint max);

		void uploadLevel(const UINT level);

		// Contents held as an operation not yet done: only a swap chain's back buffer defers its clears and the
		// resolves into it, so that present can write them straight into the window. The device context does
		// the operation as soon as anything else uses the texture (or writes the texture a resolve reads).
		struct PendingContents
		{
			enum class Kind
			{
				None,
				Clear,
				Resolve
			} kind = Kind::None;
			FLOAT colour[4] = {};
			ComPtr<Texture2D> source; // the multisampled texture a pending resolve reads
		};
		void setDefersContents(const bool defers) noexcept { m_defersContents = defers; }
		[[nodiscard]] bool defersContents() const noexcept { return m_defersContents; }
		[[nodiscard]] bool hasPendingContents() const noexcept { return m_pending.kind != PendingContents::Kind::None; }
		[[nodiscard]] const PendingContents& pendingContents() const noexcept { return m_pending; }
		// The texture whose pending resolve reads this one, if any.
		[[nodiscard]] Texture2D* pendingReader() const noexcept { return m_pendingReader; }
		void setPendingContents(PendingContents contents);
		PendingContents takePendingContents();

	protected:
		bool materialise() override;

	private:
		// GL_UNPACK_ROW_LENGTH for reading a level's initial data in place; 0 when GL cannot read its rows.
		[[nodiscard]] UINT rowLength(const D3D11_SUBRESOURCE_DATA& data, UINT level) const noexcept;

		D3D11_TEXTURE2D_DESC m_desc;
		FormatInfo m_info;
		std::vector<UINT> m_levelOffsets;
		std::vector<uint8_t> m_cpu; // staging and dynamic contents; a copy of initial data made without GL
		const D3D11_SUBRESOURCE_DATA* m_initialData = nullptr; // the caller's, read during creation only
		GLuint m_texture = 0;
		GLuint m_fbo = 0;
		GLint m_baseLevel = -1, m_maxLevel = -1;
		bool m_defersContents = false;
		PendingContents m_pending;
		Texture2D* m_pendingReader = nullptr;
	};

	// The texture behind a resource; null for other resources.
	Texture2D* AsTexture(ID3D11Resource* r);
} // namespace orb::platform::d3d11
