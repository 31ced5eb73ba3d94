/*
 * Implements Map and Unmap for the immediate context. Mapping a texture returns its CPU copy of
 * the requested mip level. A staging buffer returns its CPU bytes, and any other buffer returns a
 * GL mapping of the whole buffer, which Unmap releases. Writes to a dynamic texture reach GL only
 * when Unmap uploads the mapped level.
 */
#include "platform/d3d11/DeviceContext.hpp"

namespace orb::platform::d3d11
{
	HRESULT DeviceContext::Map(ID3D11Resource* resource, UINT sub, D3D11_MAP type, UINT flags, D3D11_MAPPED_SUBRESOURCE* mapped)
	{
		if (!mapped)
		{
			return E_INVALIDARG;
		}
		*mapped = {};
		if (Texture2D* t = AsTexture(resource))
		{
			const auto& d = t->desc();
			if (sub >= d.MipLevels ||
			    FAILED(gl::ValidateMap(d.Usage, d.CPUAccessFlags, d.BindFlags, type, flags)))
			{
				return E_INVALIDARG;
			}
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
				if (!HasGLContext() || !b->name())
				{
					return E_FAIL;
				}
				glBindBuffer(GL_COPY_WRITE_BUFFER, b->name());
				// WRITE_DISCARD lets GL drop the old contents. Any other map type maps
				// unsynchronised, so GL does not wait for draws still reading the buffer.
				const GLbitfield access =
				    GL_MAP_WRITE_BIT | ((type == D3D11_MAP_WRITE_DISCARD) ? GL_MAP_INVALIDATE_BUFFER_BIT
				                                                          : GL_MAP_UNSYNCHRONIZED_BIT);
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

	void DeviceContext::Unmap(ID3D11Resource* resource, UINT sub)
	{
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
} // namespace orb::platform::d3d11
