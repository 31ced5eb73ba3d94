#pragma once
// Copies the presented scene into a CPU image through a staging texture.
#include "IOrbakScreenCapture.hpp"
#include "foundation/PointVector.hpp"
#include "image/Image.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	class D3D11ScreenCapture
	{
	public:
		D3D11ScreenCapture(ID3D11Device* device, ID3D11DeviceContext* context);
		D3D11ScreenCapture(const D3D11ScreenCapture&) = delete;
		D3D11ScreenCapture& operator=(const D3D11ScreenCapture&) = delete;

		// Marks the next successful present to copy the scene.
		void request() noexcept;
		[[nodiscard]] bool isRequested() const noexcept { return m_requested; }

		// Copies `source` (single-sample RGBA8, `size` pixels) into the image; false leaves the previous image.
		bool capture(ID3D11Texture2D* source, const Point& size);

		[[nodiscard]] const Image& getImage() const noexcept { return m_image; }
		[[nodiscard]] detail::ScreenCaptureStatus getStatus() const noexcept { return m_status; }

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		Image m_image;
		ComPtr<ID3D11Texture2D> m_stagingTexture;
		bool m_requested = false;
		detail::ScreenCaptureStatus m_status = detail::ScreenCaptureStatus::None;

		[[nodiscard]] bool prepareStaging(const Point& size);
	};
} // namespace orb
