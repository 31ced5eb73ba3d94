/*
 * Builds GL sampler objects from sampler descriptions and frees them. materialise, reached through
 * name() and ensure(), calls the static Make once; the destructor hands deletion to the context
 * thread, or defers it if that thread is not current.
 */
#include "platform/d3d11/States.hpp"
#include <algorithm>

namespace orb::platform::d3d11
{
	SamplerState::~SamplerState()
	{
		if (const GLuint s = m_sampler)
		{
			WithContextOrLater([s] { glDeleteSamplers(1, &s); });
		}
	}

	HRESULT SamplerState::QueryInterface(REFIID riid, void** object)
	{
		return this->template queryAs<ID3D11DeviceChild, ID3D11SamplerState>(riid, object);
	}

	GLuint SamplerState::Make(const D3D11_SAMPLER_DESC& d)
	{
		GLuint s = 0;
		glGenSamplers(1, &s);
		const auto filter = gl::TranslateFilter(d);
		glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter.minFilter));
		glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter.magFilter));
		// Anisotropy is set only above 1 and only when the driver offers the extension; otherwise
		// filtering stays as TranslateFilter gave it.
		if (filter.maxAnisotropy > 1.0f && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
		{
			glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, filter.maxAnisotropy);
		}
		glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(gl::AddressMode(d.AddressU)));
		glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(gl::AddressMode(d.AddressV)));
		glSamplerParameteri(s, GL_TEXTURE_WRAP_R, static_cast<GLint>(gl::AddressMode(d.AddressW)));
		glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, d.MipLODBias);
		// Both LOD limits are clamped to ±1000. For example, a MaxLOD of FLT_MAX is stored as
		// 1000.
		glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, std::max(d.MinLOD, -1000.0f));
		glSamplerParameterf(s, GL_TEXTURE_MAX_LOD, std::min(d.MaxLOD, 1000.0f));
		glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, d.BorderColor);
		return s;
	}

	bool SamplerState::materialise()
	{
		// glGenSamplers leaves 0 when it makes no sampler, which counts as failure.
		m_sampler = Make(m_desc);
		return m_sampler != 0;
	}
} // namespace orb::platform::d3d11
