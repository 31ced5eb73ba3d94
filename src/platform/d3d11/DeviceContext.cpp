/*
 * Manages the immediate context's lifetime and the GL objects it makes for itself. The destructor
 * frees those objects at once, or queues their deletion for the context thread. ensureOwnObjects
 * creates them lazily on the first GL use, so any caller must hold the context. QueryInterface
 * answers only IUnknown, ID3D11DeviceChild and ID3D11DeviceContext, and each reference it hands
 * out is counted on the device.
 */
#include "platform/d3d11/DeviceContext.hpp"
#include <cstdint>

namespace orb::platform::d3d11
{
	DeviceContext::~DeviceContext()
	{
		// The names are copied into locals because the lambda may run after this object is gone.
		// Capturing this would leave it dangling.
		const GLuint vao = m_vao, black = m_blackTexture, sampler = m_defaultSampler, windowVao = m_windowVao;
		GLuint fbos[2] = {m_scratchFbo[0], m_scratchFbo[1]};
		const auto programs = m_windowResolvePrograms;
		// Deletion is queued only if one of these objects was made. GL ignores a zero name in any
		// delete call.
		if (vao || black || sampler || fbos[0] || windowVao)
		{
			WithContextOrLater(
			    [=]
			    {
				    for (const GLuint program : programs)
				    {
					    if (program)
					    {
						    glDeleteProgram(program);
					    }
				    }
				    glDeleteVertexArrays(1, &windowVao);
				    glDeleteVertexArrays(1, &vao);
				    glDeleteTextures(1, &black);
				    glDeleteSamplers(1, &sampler);
				    glDeleteFramebuffers(2, fbos);
			    });
		}
	}

	HRESULT DeviceContext::QueryInterface(REFIID riid, void** object)
	{
		if (riid == __uuidof(IUnknown) || riid == __uuidof(ID3D11DeviceChild) ||
		    riid == __uuidof(ID3D11DeviceContext))
		{
			*object = this;
			// AddRef forwards to the device, so the returned pointer keeps the device alive.
			AddRef();
			return S_OK;
		}
		*object = nullptr;
		return E_NOINTERFACE;
	}

	void DeviceContext::GetDevice(ID3D11Device** device)
	{
		*device = m_device;
		m_device->AddRef();
	}

	void DeviceContext::Flush()
	{
		// Without a context on this thread there is nothing to flush, and the call does nothing.
		if (HasGLContext())
		{
			glFlush();
		}
	}

	void DeviceContext::ensureOwnObjects()
	{
		// m_vao is zero only before the first call, and every object below is made with it.
		if (m_vao)
		{
			return;
		}
		glGenVertexArrays(1, &m_vao);
		glGenTextures(1, &m_blackTexture);
		glBindTexture(GL_TEXTURE_2D, m_blackTexture);
		const uint8_t zero[4] = {0, 0, 0, 0};
		// A row length of 0 means the one-texel upload is read tightly packed.
		SetPixelStore(0);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero);
		// With only level 0 allowed, the texture is complete without mipmaps under the default
		// minifying filter.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
		D3D11_SAMPLER_DESC d{};
		d.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
		d.AddressU = d.AddressV = d.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
		d.MaxAnisotropy = 1;
		d.ComparisonFunc = D3D11_COMPARISON_NEVER;
		// The bounds span the whole float range, so the level of detail is never clamped.
		d.MinLOD = -3.402823466e38f;
		d.MaxLOD = 3.402823466e38f;
		m_defaultSampler = SamplerState::Make(d);
		glGenFramebuffers(2, m_scratchFbo);
	}
} // namespace orb::platform::d3d11
