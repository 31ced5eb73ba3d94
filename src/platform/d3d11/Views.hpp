/*
 * Render-target views give draws and clears a framebuffer for one mip level. Shader-resource views
 * keep the description that sampling reads. Both hold a ComPtr to the texture, so a texture stays
 * alive while any view of it does.
 */
#pragma once
// Render-target and shader-resource views of 2D textures.
#include "platform/d3d11/Texture2D.hpp"

namespace orb::platform::d3d11
{
	class RenderTargetView final : public Child<ID3D11RenderTargetView>
	{
	public:
		RenderTargetView(ID3D11Device* device, Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc);
		~RenderTargetView() override;
		HRESULT QueryInterface(REFIID riid, void** object) override;
		void GetResource(ID3D11Resource** r) override;
		void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) override { *desc = m_desc; }

		[[nodiscard]] Texture2D* texture() const noexcept { return m_texture.Get(); }
		GLuint framebuffer();

	private:
		// Keeps the texture alive for the whole life of the view.
		ComPtr<Texture2D> m_texture;
		D3D11_RENDER_TARGET_VIEW_DESC m_desc;
		// Set only for views of a level above 0, and made on first framebuffer() call.
		GLuint m_fbo = 0;
	};

	class ShaderResourceView final : public Child<ID3D11ShaderResourceView>
	{
	public:
		ShaderResourceView(ID3D11Device* device, Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc);
		HRESULT QueryInterface(REFIID riid, void** object) override;
		void GetResource(ID3D11Resource** r) override;
		void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) override { *desc = m_desc; }
		[[nodiscard]] Texture2D* texture() const noexcept { return m_texture.Get(); }
		[[nodiscard]] const D3D11_SHADER_RESOURCE_VIEW_DESC& desc() const noexcept { return m_desc; }

	private:
		ComPtr<Texture2D> m_texture;
		D3D11_SHADER_RESOURCE_VIEW_DESC m_desc;
	};
} // namespace orb::platform::d3d11
