/*
 * Implements render-target and shader-resource views over Texture2D, each holding a reference to
 * its texture. A render-target view of level 0 uses the texture's own framebuffer. A view of
 * another level builds and owns a framebuffer for that level, and deletes only that one.
 */
#include "platform/d3d11/Views.hpp"

namespace orb::platform::d3d11
{
	RenderTargetView::RenderTargetView(ID3D11Device* device, Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc)
		: Child{device}, m_texture{texture}, m_desc{desc}
	{
	}

	RenderTargetView::~RenderTargetView()
	{
		if (const GLuint f = m_fbo)
		{
			WithContextOrLater([f] { glDeleteFramebuffers(1, &f); });
		}
	}

	HRESULT RenderTargetView::QueryInterface(REFIID riid, void** object)
	{
		return this->template queryAs<ID3D11DeviceChild, ID3D11View, ID3D11RenderTargetView>(riid, object);
	}

	void RenderTargetView::GetResource(ID3D11Resource** r)
	{
		*r = m_texture.Get();
		// The caller receives its own reference, as GetResource promises.
		m_texture->AddRef();
	}

	GLuint RenderTargetView::framebuffer()
	{
		// The mip slice is used only for plain 2D views; every other dimension uses level 0.
		const UINT level =
		    (m_desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D) ? m_desc.Texture2D.MipSlice : 0;
		if (level == 0)
		{
			// Shared with the texture, so this view does not delete it.
			return m_texture->framebuffer();
		}
		// name() also materialises the texture; a texture that fails to materialise leaves m_fbo
		// at 0.
		if (!m_fbo && m_texture->name())
		{
			m_fbo = Texture2D::MakeFramebuffer(m_texture->name(), GL_TEXTURE_2D, static_cast<GLint>(level));
		}
		return m_fbo;
	}

	ShaderResourceView::ShaderResourceView(ID3D11Device* device, Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc)
		: Child{device}, m_texture{texture}, m_desc{desc}
	{
	}

	HRESULT ShaderResourceView::QueryInterface(REFIID riid, void** object)
	{
		return this->template queryAs<ID3D11DeviceChild, ID3D11View, ID3D11ShaderResourceView>(riid, object);
	}

	void ShaderResourceView::GetResource(ID3D11Resource** r)
	{
		*r = m_texture.Get();
		m_texture->AddRef();
	}
} // namespace orb::platform::d3d11
