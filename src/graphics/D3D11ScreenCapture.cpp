/*
 * Reads a GPU texture back into a CPU Image on request. request() sets a flag and a status that
 * the caller checks through isRequested(). capture() then copies the source into a CPU-readable
 * staging texture, maps it and copies its rows into m_image. prepareStaging keeps one staging
 * texture and the image at the size of the last capture, and rebuilds both only when the size
 * changes or the texture was dropped. The status goes from None to Requested, then to Captured, or
 * to Failed when any step fails.
 */
#include "D3D11ScreenCapture.hpp"
#include <cstring>
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	D3D11ScreenCapture::D3D11ScreenCapture(ID3D11Device* device, ID3D11DeviceContext* context)
	    : m_device{device}, m_context{context}
	{
		LOG_TRACE(U"D3D11ScreenCapture::D3D11ScreenCapture()");
	}

	void D3D11ScreenCapture::request() noexcept
	{
		m_requested = true;
		m_status = detail::ScreenCaptureStatus::Requested;
	}

	bool D3D11ScreenCapture::capture(ID3D11Texture2D* source, const Point& size)
	{
		// The flag is cleared and Failed is set before any check, so every early return below
		// leaves the request cleared and reports Failed.
		m_requested = false;
		m_status = detail::ScreenCaptureStatus::Failed;
		if (!source || (size.x <= 0) || (size.y <= 0) || !prepareStaging(size))
		{
			return false;
		}

		// CopyResource needs source and destination to match in size and format, and
		// prepareStaging made the staging texture `size` pixels of R8G8B8A8_UNORM.
		m_context->CopyResource(m_stagingTexture.Get(), source);

		D3D11_MAPPED_SUBRESOURCE mapped{};
		// A read map of a staging texture waits until the copy above has finished on the GPU.
		if (FAILED(m_context->Map(m_stagingTexture.Get(), 0, D3D11_MAP_READ, 0, &mapped)) || !mapped.pData)
		{
			return false;
		}

		const size_t rowBytes = m_image.stride();
		const auto* src = static_cast<const uint8*>(mapped.pData);
		uint8* dst = m_image.dataAsUint8();
		// Drivers may pad rows, so RowPitch can exceed the image stride. For example, a 4000-byte
		// stride with a RowPitch of 4096 takes the row loop.
		if (mapped.RowPitch == rowBytes)
		{
			std::memcpy(dst, src, m_image.size_bytes());
		}
		else
		{
			for (uint32 y = 0; y < m_image.height(); ++y)
			{
				// y is widened before it is multiplied by RowPitch, so the source offset of a tall
				// image is not computed in 32 bits.
				std::memcpy(dst + y * rowBytes, src + size_t{y} * mapped.RowPitch, rowBytes);
			}
		}
		m_context->Unmap(m_stagingTexture.Get(), 0);
		m_status = detail::ScreenCaptureStatus::Captured;
		return true;
	}

	bool D3D11ScreenCapture::prepareStaging(const Point& size)
	{
		// A staging texture lost to an earlier failure is made again even when the size did not change.
		if (m_stagingTexture && (size == m_image.size()))
		{
			return true;
		}
		LOG_TRACE(Format(U"D3D11ScreenCapture: staging texture ", size));
		// The old texture is released first, so a failed creation leaves the member empty and the
		// next capture tries again.
		m_stagingTexture.Reset();
		D3D11_TEXTURE2D_DESC desc{};
		desc.Width = static_cast<UINT>(size.x);
		desc.Height = static_cast<UINT>(size.y);
		desc.MipLevels = 1;
		desc.ArraySize = 1;
		desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
		desc.SampleDesc = {1, 0};
		desc.Usage = D3D11_USAGE_STAGING;
		desc.BindFlags = 0;
		desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
		desc.MiscFlags = 0;
		if (FAILED(m_device->CreateTexture2D(&desc, nullptr, m_stagingTexture.GetAddressOf())))
		{
			m_stagingTexture.Reset();
			return false;
		}
		// The image is resized only after the texture exists, so a failed creation keeps the
		// previous image for getImage().
		m_image.resize(static_cast<size_t>(size.x), static_cast<size_t>(size.y));
		// A side over the image limit leaves the image empty: nothing can be copied into it.
		if (m_image.size() != size)
		{
			m_stagingTexture.Reset();
			return false;
		}
		return true;
	}
} // namespace orb
