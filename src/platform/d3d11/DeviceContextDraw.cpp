/*
 * Implements drawing and clearing. Draw and DrawIndexed call prepareDraw, which either returns the
 * GL primitive mode or gl::Invalid to skip the draw. prepareDraw settles the render target, binds
 * its framebuffer and the linked program, and then binds the constant buffers and textures the
 * program uses. It then applies pipeline states, programs vertex attributes from the input layout,
 * and binds the index buffer. ClearRenderTargetView either records a pending clear for a deferring
 * back buffer or clears at once.
 */
#include "platform/d3d11/DeviceContext.hpp"
#include <algorithm>
#include <cstddef>
#include <utility>

namespace orb::platform::d3d11
{
	void DeviceContext::Draw(UINT vertexCount, UINT startVertex)
	{
		if (const GLenum mode = prepareDraw(false); mode != gl::Invalid)
		{
			glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
		}
	}

	void DeviceContext::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex)
	{
		if (const GLenum mode = prepareDraw(true); mode != gl::Invalid)
		{
			const bool wide = (m_ibFormat == DXGI_FORMAT_R32_UINT);
			// The byte offset into the bound index buffer adds startIndex times the index size to
			// the bound offset. For 16-bit indices, startIndex 10 and an offset of 64 give 84.
			const std::size_t offset = m_ibOffset + std::size_t{startIndex} * (wide ? 4 : 2);
			glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount),
			                         wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
			                         reinterpret_cast<const void*>(offset), baseVertex);
		}
	}

	void DeviceContext::ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4])
	{
		auto* rtv = Impl<RenderTargetView>(view);
		if (!rtv || !HasGLContext())
		{
			return;
		}
		Texture2D* texture = rtv->texture();
		// Only a single-level texture that defers its contents records the clear. Any pending
		// resolve reading it is settled first, because that resolve needs the old contents.
		if (texture && texture->defersContents() && texture->desc().MipLevels == 1)
		{
			// The whole back buffer: kept as a colour until something needs the pixels.
			settle(texture->pendingReader());
			Texture2D::PendingContents clear;
			clear.kind = Texture2D::PendingContents::Kind::Clear;
			std::copy(color, color + 4, clear.colour);
			texture->setPendingContents(std::move(clear));
			return;
		}
		settleForWrite(texture);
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

	GLenum DeviceContext::prepareDraw(const bool indexed)
	{
		if (!HasGLContext())
		{
			return gl::Invalid;
		}
		ensureOwnObjects();
		auto* rtv = Impl<RenderTargetView>(m_rtv[0].Get());
		auto* vs = Impl<VertexShader>(m_vs.Get());
		auto* ps = Impl<PixelShader>(m_ps.Get());
		const GLenum mode = gl::Topology(m_topology);
		// Only render-target slot 0 is used. A draw also needs both shaders, a known topology and
		// a viewport.
		if (!rtv || !vs || !ps || mode == gl::Invalid || !m_hasViewport)
		{
			return gl::Invalid;
		}
		// The target's pending contents become pixels before the draw writes over them.
		settleForWrite(rtv->texture());
		const GLuint fbo = rtv->framebuffer();
		const LinkedProgram program = linkedProgram(*vs, *ps);
		if (!fbo || !program.name)
		{
			return gl::Invalid;
		}
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
		glUseProgram(program.name);
		// Only slots whose bit is set in the program's masks are bound, and an empty slot binds
		// buffer 0. Pixel slot s maps to binding 16 + s, so slot 2 goes to 18, and the two stages
		// never collide.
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
		// Pixel textures use units from 0, and vertex textures use units from
		// VertexTextureUnitBase.
		bindTextures(m_psSRV, m_psSampler, 0, rtv->texture(), program.psTextures);
		bindTextures(m_vsSRV, m_vsSampler, VertexTextureUnitBase, rtv->texture(), program.vsTextures);
		applyStates();

		// One vertex array is reused and reprogrammed on every draw. An element whose vertex
		// buffer is missing is skipped and stays disabled.
		glBindVertexArray(m_vao);
		uint32_t enabled = 0;
		if (auto* layout = Impl<InputLayout>(m_layout.Get()))
		{
			for (const auto& e : layout->elements())
			{
				auto* vb = Impl<Buffer>(m_vb[e.slot].Get());
				if (!vb || !vb->name())
				{
					continue;
				}
				glBindBuffer(GL_ARRAY_BUFFER, vb->name());
				glVertexAttribPointer(
				    e.location, e.format.components, e.format.type, e.format.normalized ? GL_TRUE : GL_FALSE,
				    static_cast<GLsizei>(m_vbStride[e.slot]),
				    reinterpret_cast<const void*>(std::size_t{m_vbOffset[e.slot]} + e.offset));
				glEnableVertexAttribArray(e.location);
				enabled |= (1u << e.location);
			}
		}
		// Attributes the last draw enabled but this one does not are disabled. If the last mask
		// was 0b111 and this one is 0b011, attribute 2 is turned off.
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
			// An indexed draw without an index buffer is skipped, but only after all other state
			// is bound.
			if (!ib || !ib->name())
			{
				return gl::Invalid;
			}
			glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name());
		}
		return mode;
	}

	LinkedProgram DeviceContext::linkedProgram(VertexShader& vs, PixelShader& ps)
	{
		const std::pair key{vs.serial(), ps.serial()};
		// The program is relinked only when the serial pair changes or the last link gave no name,
		// so a failed link is retried on the next draw.
		if (!m_lastProgram.name || key != m_lastProgramKey)
		{
			m_lastProgram = LinkProgram(vs, ps);
			m_lastProgramKey = key;
		}
		return m_lastProgram;
	}
} // namespace orb::platform::d3d11
