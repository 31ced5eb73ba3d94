#pragma once
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class Image;

	namespace detail
	{
		// Where the graphics side stands with the latest capture request.
		enum class ScreenCaptureStatus : uint8
		{
			None,      // nothing was asked, or there is no device to capture with
			Requested, // asked, no present has copied the scene yet
			Captured,  // the image holds the frame asked for
			Failed,    // the copy failed; the image is a previous frame or empty
		};
	} // namespace detail

	class IOrbakScreenCapture
	{
	public:
		static IOrbakScreenCapture* Create();

		virtual ~IOrbakScreenCapture() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		[[nodiscard]] virtual const String& getScreenshotDirectory() const = 0;
		virtual void requestScreenCapture(const String& path) = 0;
		[[nodiscard]] virtual bool hasNewFrame() const = 0;
		[[nodiscard]] virtual const Image& receiveScreenCapture() const = 0;
	};
} // namespace orb
