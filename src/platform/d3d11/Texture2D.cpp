/*
 * Backs 2D textures with a GL texture, or a multisample texture, plus an optional CPU copy laid
 * out level after level. The constructor settles the mip count and level offsets. It then either
 * keeps the caller's initial data for in-place reading or copies it tightly packed. materialise
 * creates the GL storage and fills it, and only dynamic textures keep the CPU copy afterwards.
 * Pending contents link a back buffer to the multisampled texture its deferred resolve reads,
 * through m_pendingReader on the source.
 */
#include "platform/d3d11/Texture2D.hpp"
#include <algorithm>

namespace orb::platform::d3d11
{
	Texture2D::Texture2D(ID3D11Device* device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init)
		: Child{device}, m_desc{desc}, m_info{GetFormatInfo(desc.Format)}
	{
		if (m_desc.MipLevels == 0)
		{
			// A MipLevels of 0 means a full chain, except that multisampled textures get a single
			// level.
			m_desc.MipLevels = (desc.SampleDesc.Count > 1) ? 1 : gl::FullMipCount(desc.Width, desc.Height);
		}
		UINT total = 0;
		// Levels are packed without padding. For example, a 4x4 RGBA8 texture has level 0 at
		// offset 0 (16×4 = 64 bytes), level 1 at 64 (8×2 = 16 bytes) and level 2 at 80, for 84
		// bytes in total.
		for (UINT l = 0; l < m_desc.MipLevels; ++l)
		{
			m_levelOffsets.push_back(total);
			total += levelPitch(l) * levelHeight(l);
		}
		const bool cpuSide = (m_desc.Usage == D3D11_USAGE_STAGING) || (m_desc.Usage == D3D11_USAGE_DYNAMIC);
		if (!init)
		{
			if (cpuSide)
			{
				m_cpu.assign(total, 0);
			}
			return;
		}
		// GL reads the caller's rows in place when the texture is made now (the device materialises it before
		// returning); only CPU-side textures, rows GL cannot address, and creation without the GL context on
		// this thread keep a copy.
		bool direct = !cpuSide && HasGLContext();
		// Reading in place needs every level's rows to be addressable; one bad level sends all
		// levels through the copy.
		for (UINT l = 0; direct && l < m_desc.MipLevels; ++l)
		{
			direct = (rowLength(init[l], l) != 0);
		}
		if (direct)
		{
			m_initialData = init;
			return;
		}
		m_cpu.reserve(total);
		for (UINT l = 0; l < m_desc.MipLevels; ++l)
		{
			const auto* src = static_cast<const uint8_t*>(init[l].pSysMem);
			const std::size_t pitch = levelPitch(l);
			// A SysMemPitch of 0 means rows are packed tightly.
			const std::size_t srcPitch = init[l].SysMemPitch ? init[l].SysMemPitch : pitch;
			if (srcPitch == pitch)
			{
				m_cpu.insert(m_cpu.end(), src, src + pitch * levelHeight(l));
				continue;
			}
			// Padded rows are copied one by one without their padding. For example, a 4-wide RGBA8
			// level with a pitch of 20 takes 16 of every 20 bytes.
			for (UINT y = 0; y < levelHeight(l); ++y)
			{
				m_cpu.insert(m_cpu.end(), src + y * srcPitch, src + y * srcPitch + pitch);
			}
		}
	}

	UINT Texture2D::rowLength(const D3D11_SUBRESOURCE_DATA& data, const UINT level) const noexcept
	{
		const UINT pitch = data.SysMemPitch ? data.SysMemPitch : levelPitch(level);
		// The pitch must cover a full row and hold whole pixels. For example, with 4 bytes per
		// pixel, a pitch of 20 gives 5 and a pitch of 18 gives 0.
		if (pitch < levelPitch(level) || pitch % m_info.bytesPerPixel != 0)
		{
			return 0;
		}
		return pitch / m_info.bytesPerPixel;
	}

	Texture2D::~Texture2D()
	{
		// Releases a pending resolve source and clears its back-link to this texture before the
		// texture goes.
		takePendingContents();
		const GLuint tex = m_texture, fbo = m_fbo;
		if (tex || fbo)
		{
			WithContextOrLater(
			    [tex, fbo]
			    {
				    // GL ignores name 0, so deleting both names is harmless when only one exists.
				    glDeleteFramebuffers(1, &fbo);
				    glDeleteTextures(1, &tex);
			    });
		}
	}

	HRESULT Texture2D::QueryInterface(REFIID riid, void** object)
	{
		return this->template queryAs<ID3D11DeviceChild, ID3D11Resource, ID3D11Texture2D>(riid, object);
	}

	GLuint Texture2D::framebuffer()
	{
		if (!ensure())
		{
			return 0;
		}
		// Made once, on first use, for level 0.
		if (!m_fbo)
		{
			m_fbo = MakeFramebuffer(m_texture, target(), 0);
		}
		return m_fbo;
	}

	GLuint Texture2D::MakeFramebuffer(const GLuint texture, const GLenum target, const GLint level)
	{
		GLuint fbo = 0;
		glGenFramebuffers(1, &fbo);
		glBindFramebuffer(GL_FRAMEBUFFER, fbo);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, level);
		// Leaves GL_FRAMEBUFFER unbound rather than restoring the earlier binding.
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		return fbo;
	}

	void Texture2D::setMipRange(const GLint base, const GLint max)
	{
		// Acts on whatever is bound to GL_TEXTURE_2D, so the caller binds this texture first. The
		// initial -1 values force the first call through; later calls skip redundant parameter
		// changes.
		if (m_baseLevel != base || m_maxLevel != max)
		{
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, max);
			m_baseLevel = base;
			m_maxLevel = max;
		}
	}

	void Texture2D::setPendingContents(PendingContents contents)
	{
		// Any earlier pending operation is dropped first, so its source no longer names this
		// texture as its reader.
		takePendingContents();
		m_pending = std::move(contents);
		if (m_pending.source)
		{
			m_pending.source->m_pendingReader = this;
		}
	}

	Texture2D::PendingContents Texture2D::takePendingContents()
	{
		PendingContents taken = std::move(m_pending);
		m_pending = {};
		// The link is cleared only while it still points here, because another texture may have
		// taken the same source since.
		if (taken.source && taken.source->m_pendingReader == this)
		{
			taken.source->m_pendingReader = nullptr;
		}
		return taken;
	}

	void Texture2D::uploadLevel(const UINT level)
	{
		if (!ensure())
		{
			return;
		}
		glBindTexture(GL_TEXTURE_2D, m_texture);
		// The CPU copy is packed tightly, so no row length is set.
		SetPixelStore(0);
		glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(levelWidth(level)),
		                static_cast<GLsizei>(levelHeight(level)), m_info.format, m_info.type, cpuLevel(level));
	}

	bool Texture2D::materialise()
	{
		// Staging textures live only in m_cpu and never get a GL object.
		if (isStaging())
		{
			return true;
		}
		// Drains earlier errors, so the check after creation sees only this texture's.
		while (glGetError() != GL_NO_ERROR)
		{
		}
		glGenTextures(1, &m_texture);
		glBindTexture(target(), m_texture);
		if (isMultisampled())
		{
			glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLsizei>(m_desc.SampleDesc.Count),
			                        m_info.internalFormat, static_cast<GLsizei>(m_desc.Width),
			                        static_cast<GLsizei>(m_desc.Height), GL_TRUE);
		}
		else
		{
			// Storage at its final size, each level filled by the one call that makes it.
			for (UINT l = 0; l < m_desc.MipLevels; ++l)
			{
				const void* pixels = nullptr;
				if (m_initialData)
				{
					SetPixelStore(rowLength(m_initialData[l], l));
					pixels = m_initialData[l].pSysMem;
				}
				else
				{
					SetPixelStore(0);
					// Null pixels allocate the level without filling it.
					pixels = m_cpu.empty() ? nullptr : cpuLevel(l);
				}
				glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLint>(m_info.internalFormat),
				             static_cast<GLsizei>(levelWidth(l)), static_cast<GLsizei>(levelHeight(l)), 0,
				             m_info.format, m_info.type, pixels);
			}
			if (m_initialData)
			{
				SetPixelStore(0);
				// The caller's data is valid only during creation, so the pointer is dropped and
				// the unpack row length reset.
				m_initialData = nullptr;
			}
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_desc.MipLevels - 1));
			m_baseLevel = 0;
			m_maxLevel = static_cast<GLint>(m_desc.MipLevels - 1);
			// Dynamic textures keep their copy for maps and uploadLevel; the others free it.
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
	Texture2D* AsTexture(ID3D11Resource* r)
	{
		if (!r)
		{
			return nullptr;
		}
		D3D11_RESOURCE_DIMENSION d{};
		r->GetType(&d);
		// Casts through ID3D11Texture2D so the pointer is adjusted for Texture2D's base layout.
		return (d == D3D11_RESOURCE_DIMENSION_TEXTURE2D) ? static_cast<Texture2D*>(static_cast<ID3D11Texture2D*>(r))
		                                                 : nullptr;
	}
} // namespace orb::platform::d3d11
