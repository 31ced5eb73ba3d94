#include "platform/d3d11/Texture2D.hpp"
#include <algorithm>
#include <cstring>

namespace orb::platform::d3d11
{
	Texture2D::Texture2D(ID3D11Device* device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* init)
		: Child{device}, m_desc{desc}, m_info{GetFormatInfo(desc.Format)}
	{
		if (m_desc.MipLevels == 0)
		{
			m_desc.MipLevels = (desc.SampleDesc.Count > 1) ? 1 : gl::FullMipCount(desc.Width, desc.Height);
		}
		const bool cpuSide = (m_desc.Usage == D3D11_USAGE_STAGING) || (m_desc.Usage == D3D11_USAGE_DYNAMIC);
		UINT total = 0;
		for (UINT l = 0; l < m_desc.MipLevels; ++l)
		{
			m_levelOffsets.push_back(total);
			total += levelPitch(l) * levelHeight(l);
		}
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
				const UINT srcPitch = init[l].SysMemPitch ? init[l].SysMemPitch : pitch;
				for (UINT y = 0; y < levelHeight(l); ++y)
				{
					std::memcpy(m_cpu.data() + m_levelOffsets[l] + y * pitch, src + std::size_t{y} * srcPitch,
					            pitch);
				}
			}
		}
	}

	Texture2D::~Texture2D()
	{
		takePendingContents();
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
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		return fbo;
	}

	void Texture2D::setMipRange(const GLint base, const GLint max)
	{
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
		SetPixelStore(0);
		glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(levelWidth(level)),
		                static_cast<GLsizei>(levelHeight(level)), m_info.format, m_info.type, cpuLevel(level));
	}

	bool Texture2D::materialise()
	{
		if (isStaging())
		{
			return true;
		}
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
			SetPixelStore(0);
			for (UINT l = 0; l < m_desc.MipLevels; ++l)
			{
				glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), static_cast<GLint>(m_info.internalFormat),
				             static_cast<GLsizei>(levelWidth(l)), static_cast<GLsizei>(levelHeight(l)), 0,
				             m_info.format, m_info.type, m_cpu.empty() ? nullptr : cpuLevel(l));
			}
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_desc.MipLevels - 1));
			m_baseLevel = 0;
			m_maxLevel = static_cast<GLint>(m_desc.MipLevels - 1);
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
		return (d == D3D11_RESOURCE_DIMENSION_TEXTURE2D) ? static_cast<Texture2D*>(static_cast<ID3D11Texture2D*>(r))
		                                                 : nullptr;
	}
} // namespace orb::platform::d3d11
