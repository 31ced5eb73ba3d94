/*
 * Buffer keeps its bytes in m_cpu until materialise, running with a GL context, uploads them into
 * a new GL buffer object and frees the CPU copy. Staging buffers skip the upload and keep m_cpu as
 * their only storage. The destructor hands the GL name to WithContextOrLater for deletion.
 */
#include "platform/d3d11/Buffer.hpp"
#include <cstring>

namespace orb::platform::d3d11
{
	Buffer::Buffer(ID3D11Device* device, const D3D11_BUFFER_DESC& desc, const D3D11_SUBRESOURCE_DATA* init)
		: Child{device}, m_desc{desc}
	{
		// m_cpu is sized only for initial data or for staging. A default buffer without data gets
		// a GL store with undefined contents, because glBufferData is then given null.
		if (init || desc.Usage == D3D11_USAGE_STAGING)
		{
			m_cpu.assign(desc.ByteWidth, 0);
		}
		if (init)
		{
			std::memcpy(m_cpu.data(), init->pSysMem, desc.ByteWidth);
		}
	}

	Buffer::~Buffer()
	{
		if (const GLuint b = m_buffer)
		{
			WithContextOrLater([b] { glDeleteBuffers(1, &b); });
		}
	}

	HRESULT Buffer::QueryInterface(REFIID riid, void** object)
	{
		return this->template queryAs<ID3D11DeviceChild, ID3D11Resource, ID3D11Buffer>(riid, object);
	}

	bool Buffer::materialise()
	{
		if (isStaging())
		{
			return true;
		}
		glGenBuffers(1, &m_buffer);
		glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
		glBufferData(GL_COPY_WRITE_BUFFER, m_desc.ByteWidth, m_cpu.empty() ? nullptr : m_cpu.data(),
		             (m_desc.Usage == D3D11_USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
		glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
		m_cpu.clear();
		m_cpu.shrink_to_fit();
		return glGetError() == GL_NO_ERROR;
	}
	Buffer* AsBuffer(ID3D11Resource* r)
	{
		if (!r)
		{
			return nullptr;
		}
		D3D11_RESOURCE_DIMENSION d{};
		r->GetType(&d);
		// A resource that reports BUFFER is cast down through ID3D11Buffer to Buffer. Buffer is
		// the only class shown whose GetType reports that dimension.
		return (d == D3D11_RESOURCE_DIMENSION_BUFFER) ? static_cast<Buffer*>(static_cast<ID3D11Buffer*>(r))
		                                              : nullptr;
	}
} // namespace orb::platform::d3d11
