#pragma once
#include "foundation/DateTime.hpp"
#include "foundation/String.hpp"

namespace orb
{
	namespace ScreenCapture
	{
		// Asks for the next presented frame to be saved as "<screenshot directory>yyyyMMdd-HHmmss-SSS.png".
		void SaveCurrentFrame();
	} // namespace ScreenCapture

	namespace detail
	{
		// The file name of a screenshot taken at `time`: "yyyyMMdd-HHmmss-SSS.png".
		[[nodiscard]] String ScreenshotFileName(const DateTime& time);
	} // namespace detail
} // namespace orb
