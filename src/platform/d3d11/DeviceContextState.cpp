/*
 * Records the immediate context's Direct3D bindings and turns them into GL state at draw time. The
 * IA, VS, PS, OM and RS setters only store references or values. bindTextures then binds the
 * textures and samplers of the slots a linked program reads. applyStates writes blend, rasterizer,
 * depth and viewport state, and skips that work while the bound state objects, blend factor and
 * viewport are unchanged. The scissor test and colour mask are written on every call.
 */
#include "platform/d3d11/DeviceContext.hpp"
#include <algorithm>

namespace orb::platform::d3d11
{
	void DeviceContext::VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers)
	{
		setSlots(m_vsCB, start, count, buffers);
	}

	void DeviceContext::PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers)
	{
		setSlots(m_psCB, start, count, buffers);
	}

	void DeviceContext::VSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views)
	{
		setSlots(m_vsSRV, start, count, views);
	}

	void DeviceContext::PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views)
	{
		setSlots(m_psSRV, start, count, views);
	}

	void DeviceContext::VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers)
	{
		setSlots(m_vsSampler, start, count, samplers);
	}

	void DeviceContext::PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers)
	{
		setSlots(m_psSampler, start, count, samplers);
	}

	void DeviceContext::IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides, const UINT* offsets)
	{
		// Slots at or past MaxSlots are dropped, e.g. start 14 with count 4 writes slots 14 and 15
		// only. A null array clears the buffers or writes zero strides and offsets.
		for (UINT i = 0; i < count && start + i < MaxSlots; ++i)
		{
			m_vb[start + i] = buffers ? buffers[i] : nullptr;
			m_vbStride[start + i] = strides ? strides[i] : 0;
			m_vbOffset[start + i] = offsets ? offsets[i] : 0;
		}
	}

	void DeviceContext::IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset)
	{
		m_ib = buffer;
		m_ibFormat = format;
		m_ibOffset = offset;
	}

	// The depth-stencil view is ignored. Every render-target slot is rewritten, so slots at or
	// past count become null.
	void DeviceContext::OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView*)
	{
		for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
		{
			m_rtv[i] = (views && i < count) ? views[i] : nullptr;
		}
	}

	void DeviceContext::OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT)
	{
		m_blend = state;
		for (int i = 0; i < 4; ++i)
		{
			// A null factor gives the default blend factor of all ones.
			m_blendFactor[i] = factor ? factor[i] : 1.0f;
		}
	}

	void DeviceContext::RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports)
	{
		// Only the first viewport is kept. Zero viewports mark none set, and prepareDraw then
		// refuses to draw.
		m_hasViewport = (count > 0 && viewports);
		if (m_hasViewport)
		{
			m_viewport = viewports[0];
		}
	}

	void DeviceContext::RSSetScissorRects(UINT count, const D3D11_RECT* rects)
	{
		// Only the first rectangle is used; none set gives an empty rectangle.
		m_scissor = (count > 0 && rects) ? rects[0] : D3D11_RECT{0, 0, 0, 0};
	}

	void DeviceContext::bindTextures(const std::array<ComPtr<ID3D11ShaderResourceView>, MaxSlots>& views, const std::array<ComPtr<ID3D11SamplerState>, MaxSlots>& samplers, const UINT unitBase, Texture2D* target, const uint32_t used)
	{
		// used is the program's bit mask of texture slots, so an empty mask binds nothing.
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
			// Units are unitBase plus the slot, e.g. vertex slot 2 with base 16 uses unit 18.
			glActiveTexture(GL_TEXTURE0 + unitBase + i);
			auto* view = Impl<ShaderResourceView>(views[i].Get());
			Texture2D* tex = view ? view->texture() : nullptr;
			// A texture that is the current render target reads as unbound, as Direct3D unbinds it.
			if (tex && (tex == target || !tex->name()))
			{
				tex = nullptr;
			}
			// Pending contents from a deferred clear or copy are written into the texture before
			// it is sampled.
			if (tex && tex->hasPendingContents())
			{
				settle(tex);
			}
			// The 2D target on the same unit gets the black texture, so an earlier 2D binding does
			// not linger beside the multisampled one.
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
				// MipLevels of -1 means all levels from first, e.g. 10 levels with first 3 gives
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
			// Slots with no sampler, or a sampler without a GL name, fall back to the context's
			// default sampler.
			glBindSampler(unitBase + i, s ? s : m_defaultSampler);
		}
		glActiveTexture(GL_TEXTURE0);
	}

	void DeviceContext::applyStates()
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

		// Blend, rasterizer, depth and viewport state are rewritten only when matches finds a
		// change since the last remember.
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
			// With depth clipping off, fragments are clamped to the depth range instead of
			// clipped.
			r.DepthClipEnable ? glDisable(GL_DEPTH_CLAMP) : glEnable(GL_DEPTH_CLAMP);
			r.AntialiasedLineEnable ? glEnable(GL_LINE_SMOOTH) : glDisable(GL_LINE_SMOOTH);
			glEnable(GL_MULTISAMPLE);

			// Depth: no depth buffers exist in this layer, so only the test switch matters.
			const auto* ds = Impl<DepthStencilState>(m_depth.Get());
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

			// Without a viewport the GL viewport keeps whatever was last set.
			if (m_hasViewport)
			{
				glViewport(static_cast<GLint>(m_viewport.TopLeftX), static_cast<GLint>(m_viewport.TopLeftY),
				           static_cast<GLsizei>(m_viewport.Width), static_cast<GLsizei>(m_viewport.Height));
				glDepthRange(m_viewport.MinDepth, m_viewport.MaxDepth);
			}
			m_applied.remember(*this);
		}

		// Written on every call because clears, blits and present set all channels. Mask bits 1,
		// 2, 4 and 8 select red, green, blue and alpha, e.g. 7 writes colour and keeps alpha.
		glColorMask((rt.RenderTargetWriteMask & 1) != 0, (rt.RenderTargetWriteMask & 2) != 0,
		            (rt.RenderTargetWriteMask & 4) != 0, (rt.RenderTargetWriteMask & 8) != 0);
		if (r.ScissorEnable)
		{
			glEnable(GL_SCISSOR_TEST);
			// Every render target keeps its top row at GL row 0, so left and top pass through
			// unchanged. Inverted rectangles clamp to zero size: left 10 and right 5 give width 0.
			glScissor(m_scissor.left, m_scissor.top, std::max(0, m_scissor.right - m_scissor.left),
			          std::max(0, m_scissor.bottom - m_scissor.top));
		}
		else
		{
			glDisable(GL_SCISSOR_TEST);
		}
	}
} // namespace orb::platform::d3d11
