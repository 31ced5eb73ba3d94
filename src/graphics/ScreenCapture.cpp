/*
 * Builds a timestamped screenshot path and passes it to the capture component as a request. Also
 * gives the graphics interface's base getScreenCapture an empty image to return.
 */
#include "ScreenCapture.hpp"
#include "IOrbakGraphics.hpp"
#include "IOrbakScreenCapture.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace ScreenCapture
	{
		void SaveCurrentFrame()
		{
			// Without a capture component the call does nothing.
			if (auto* capture = detail::Engine<IOrbakScreenCapture>())
			{
				capture->requestScreenCapture(capture->getScreenshotDirectory() +
				                              detail::ScreenshotFileName(DateTime::Now()));
			}
		}
	} // namespace ScreenCapture

	const Image& IOrbakGraphics::getScreenCapture() const
	{
		// A function-local static, so the returned reference outlives the call.
		static const Image empty;
		return empty;
	}

	namespace detail
	{
		String ScreenshotFileName(const DateTime& time)
		{
			return time.format(U"yyyyMMdd-HHmmss-SSS") + U".png";
		}
	} // namespace detail
} // namespace orb
