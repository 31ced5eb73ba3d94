/*
 * Implements the copy, update and resolve entry points of the context. Each one first settles the
 * textures involved: a source's pending contents become pixels before they are read, and a
 * destination's, along with any pending resolve that reads it, before it is written. The arguments
 * are then checked, and calls that fail the checks return quietly. Texture copies meet in
 * copyRegion, which picks a path by staging: memcpy between CPU copies, glTexSubImage2D upward,
 * glGetTexImage downward, or a framebuffer blit between GPU textures. Buffer copies go the same
 * four ways through copyBuffer. A resolve into a texture that defers its contents is recorded as
 * pending rather than done.
 */
#include "platform/d3d11/DeviceContext.hpp"
#include <algorithm>
#include <cstring>
#include <vector>

namespace orb::platform::d3d11
{
	void DeviceContext::CopyResource(ID3D11Resource* dst, ID3D11Resource* src)
	{
		Texture2D* dt = AsTexture(dst);
		Texture2D* st = AsTexture(src);
		settle(st);
		settleForWrite(dt);
		if (dt && st)
		{
			const auto &a = dt->desc(), &b = st->desc();
			// Formats may differ as long as their bytes per pixel match. Copying a resource onto
			// itself, mismatched sizes, mip counts or sample counts, and an immutable destination
			// are all ignored.
			if (dt == st || a.Width != b.Width || a.Height != b.Height || a.MipLevels != b.MipLevels ||
			    a.SampleDesc.Count != b.SampleDesc.Count ||
			    dt->info().bytesPerPixel != st->info().bytesPerPixel || a.Usage == D3D11_USAGE_IMMUTABLE)
			{
				return;
			}
			for (UINT l = 0; l < a.MipLevels; ++l)
			{
				// Each level is copied whole, with a box taken from the source level's size.
				copyRegion(dt, l, 0, 0, st, l, {0, 0, 0, st->levelWidth(l), st->levelHeight(l), 1});
			}
			return;
		}
		Buffer* db = AsBuffer(dst);
		Buffer* sb = AsBuffer(src);
		// Buffers are copied only if they are distinct and have the same byte width.
		if (db && sb && db != sb && db->desc().ByteWidth == sb->desc().ByteWidth)
		{
			copyBuffer(db, 0, sb, 0, sb->desc().ByteWidth);
		}
	}

	void DeviceContext::CopySubresourceRegion(ID3D11Resource* dst, UINT dstSub, UINT x, UINT y, UINT, ID3D11Resource* src, UINT srcSub, const D3D11_BOX* box)
	{
		Texture2D* dt = AsTexture(dst);
		Texture2D* st = AsTexture(src);
		settle(st);
		settleForWrite(dt);
		if (dt && st)
		{
			if (dstSub >= dt->desc().MipLevels || srcSub >= st->desc().MipLevels ||
			    dt->info().bytesPerPixel != st->info().bytesPerPixel ||
			    dt->desc().Usage == D3D11_USAGE_IMMUTABLE)
			{
				return;
			}
			// A null box means the whole source level. The right and bottom edges are clamped to
			// that level, so a box right of 100 on a 64-wide level becomes 64.
			D3D11_BOX b = box ? *box : D3D11_BOX{0, 0, 0, st->levelWidth(srcSub), st->levelHeight(srcSub), 1};
			b.right = std::min(b.right, st->levelWidth(srcSub));
			b.bottom = std::min(b.bottom, st->levelHeight(srcSub));
			// An empty box is rejected, and so is one that overflows the destination. For example,
			// x = 10 with width 54 on a 32-wide destination level gives 64 > 32, and nothing is
			// copied.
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
			// Only left and right of the box count for buffers, and x is a byte offset. A box from
			// 16 to 48 copies 32 bytes to offset x.
			const UINT left = box ? box->left : 0;
			const UINT right = box ? std::min(box->right, sb->desc().ByteWidth) : sb->desc().ByteWidth;
			if (left < right && x + (right - left) <= db->desc().ByteWidth)
			{
				copyBuffer(db, x, sb, left, right - left);
			}
		}
	}

	void DeviceContext::UpdateSubresource(ID3D11Resource* dst, UINT sub, const D3D11_BOX* box, const void* data, UINT rowPitch, UINT)
	{
		if (!data)
		{
			return;
		}
		if (Texture2D* t = AsTexture(dst))
		{
			settleForWrite(t);
			// Updates go only to default-usage, single-sample textures that have a GL name and the
			// level asked for.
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
			// When the pitch is a whole number of pixels, one upload is enough, with GL's row
			// length set in pixels. A pitch of 1024 with 4 bytes per pixel gives a row length of
			// 256.
			if (rowPitch % bpp == 0)
			{
				SetPixelStore(rowPitch / bpp);
				glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(sub), static_cast<GLint>(b.left),
				                static_cast<GLint>(b.top), static_cast<GLsizei>(b.right - b.left),
				                static_cast<GLsizei>(b.bottom - b.top), t->info().format, t->info().type, data);
			}
			else
			{
				// Otherwise rows are uploaded one at a time, each source pointer moved on by
				// rowPitch bytes. A pitch of 1030 with 4 bytes per pixel takes this path.
				SetPixelStore(0);
				for (UINT row = b.top; row < b.bottom; ++row)
				{
					glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(sub), static_cast<GLint>(b.left),
					                static_cast<GLint>(row), static_cast<GLsizei>(b.right - b.left), 1,
					                t->info().format, t->info().type,
					                static_cast<const uint8_t*>(data) + std::size_t{row - b.top} * rowPitch);
				}
			}
			// The row length is reset so later uploads read tightly packed data.
			SetPixelStore(0);
		}
		else if (Buffer* buf = AsBuffer(dst); buf && buf->desc().Usage == D3D11_USAGE_DEFAULT && buf->name())
		{
			// The box bytes are clamped to the buffer's width, and an empty range writes nothing.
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

	void DeviceContext::ResolveSubresource(ID3D11Resource* dst, UINT dstSub, ID3D11Resource* src, UINT srcSub, DXGI_FORMAT format)
	{
		Texture2D* dt = AsTexture(dst);
		Texture2D* st = AsTexture(src);
		// A resolve needs level 0 of a multisampled source and level 0 of a single-sample
		// destination. Both must have the same size and internal format, and the format argument
		// must map to that same format.
		if (!dt || !st || dstSub != 0 || srcSub != 0 || !st->isMultisampled() || dt->isMultisampled() ||
		    dt->desc().Width != st->desc().Width || dt->desc().Height != st->desc().Height ||
		    GetFormatInfo(format).internalFormat != st->info().internalFormat ||
		    dt->info().internalFormat != st->info().internalFormat)
		{
			return;
		}
		if (dt->defersContents())
		{
			// Kept as the resolve until something needs the pixels: present resolves into the window.
			settle(st);
			// Another texture whose pending resolve reads the source is made into pixels before
			// this resolve is recorded against the source.
			if (st->pendingReader() != dt)
			{
				settle(st->pendingReader());
			}
			// A texture whose pending resolve reads the destination must get its pixels before the
			// destination's contents change.
			settle(dt->pendingReader());
			Texture2D::PendingContents resolve;
			resolve.kind = Texture2D::PendingContents::Kind::Resolve;
			resolve.source = st;
			dt->setPendingContents(std::move(resolve));
			return;
		}
		settle(st);
		settleForWrite(dt);
		// Blitting from a multisampled read framebuffer into a single-sample one averages the
		// samples. This is why equal sizes were required.
		blit(st->framebuffer(), dt->framebuffer(), 0, 0, st->desc().Width, st->desc().Height, 0, 0);
	}

	// Does nothing when either framebuffer is missing.
	void DeviceContext::blit(GLuint readFbo, GLuint drawFbo, UINT sx, UINT sy, UINT w, UINT h, UINT dx, UINT dy)
	{
		if (!readFbo || !drawFbo)
		{
			return;
		}
		glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
		// These are the scissor test and colour mask that applyStates' header allows other code to
		// change. The blit copies the full rectangle whatever the last draw left.
		glDisable(GL_SCISSOR_TEST);
		glDisable(GL_FRAMEBUFFER_SRGB); // a copy, not a conversion
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glBlitFramebuffer(static_cast<GLint>(sx), static_cast<GLint>(sy), static_cast<GLint>(sx + w),
		                  static_cast<GLint>(sy + h), static_cast<GLint>(dx), static_cast<GLint>(dy),
		                  static_cast<GLint>(dx + w), static_cast<GLint>(dy + h), GL_COLOR_BUFFER_BIT,
		                  GL_NEAREST);
		// sRGB writes are turned back on after the copy. The draw framebuffer stays bound, and the
		// read framebuffer is reset.
		glEnable(GL_FRAMEBUFFER_SRGB);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	}

	void DeviceContext::copyRegion(Texture2D* dt, UINT dl, UINT x, UINT y, Texture2D* st, UINT sl, const D3D11_BOX& b)
	{
		const UINT w = b.right - b.left, h = b.bottom - b.top, bpp = st->info().bytesPerPixel;
		// A copy between two CPU copies needs no GL context. For example, x = 2, y = 3 with 4
		// bytes per pixel and a 256-byte pitch starts at destination byte 776.
		if (st->isStaging() && dt->isStaging())
		{
			for (UINT row = 0; row < h; ++row)
			{
				std::memcpy(dt->cpuLevel(dl) + std::size_t{y + row} * dt->levelPitch(dl) + std::size_t{x} * bpp,
				            st->cpuLevel(sl) + std::size_t{b.top + row} * st->levelPitch(sl) +
				                std::size_t{b.left} * bpp,
				            std::size_t{w} * bpp);
			}
			return;
		}
		// Every path below needs the context, and without it nothing is copied.
		if (!HasGLContext())
		{
			return;
		}
		if (st->isStaging())
		{
			// glTexSubImage2D cannot write multisampled textures, so those destinations are
			// skipped.
			if (!dt->name() || dt->isMultisampled())
			{
				return;
			}
			glBindTexture(GL_TEXTURE_2D, dt->name());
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
			// glGetTexImage always reads a whole level. Only when the copy covers that whole
			// level, with matching widths, does it land straight in staging memory.
			const bool whole = (b.left == 0 && b.top == 0 && x == 0 && y == 0 && w == st->levelWidth(sl) &&
			                    h == st->levelHeight(sl) && w == dt->levelWidth(dl));
			std::vector<uint8_t> temp;
			uint8_t* out = dt->cpuLevel(dl);
			if (!whole)
			{
				// Otherwise the level is read into a temporary buffer, and the boxed rows are
				// copied out of it.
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

	void DeviceContext::copyBuffer(Buffer* db, UINT dstOffset, Buffer* sb, UINT srcOffset, UINT size)
	{
		// A copy between two CPU copies is a memcpy. Every other path needs the context.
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
			// Reading back into a staging buffer uses glGetBufferSubData.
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
			// A GPU-to-GPU copy stays on the GPU through the copy-read and copy-write targets.
			glBindBuffer(GL_COPY_READ_BUFFER, sb->name());
			glBindBuffer(GL_COPY_WRITE_BUFFER, db->name());
			glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, srcOffset, dstOffset, size);
		}
		// Both copy targets are unbound so later buffer work starts clean.
		glBindBuffer(GL_COPY_READ_BUFFER, 0);
		glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
	}
} // namespace orb::platform::d3d11
