/*
 * Connects Image to files through the engine's IOrbakImageFormat registry. The loading
 * constructors go through LoadImage. Saving takes the format from the path when none is given and
 * then hands the work to the registry.
 */
#include "image/Image.hpp"
#include "image/IImageFormat.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "foundation/BinaryWriter.hpp"
#include "foundation/Dialog.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include <algorithm>

namespace orb
{
	namespace
	{
		[[nodiscard]] Image LoadImage(const String& path)
		{
			// With no registry in the engine context, the result is an empty image.
			const IOrbakImageFormat* formats = detail::Engine<IOrbakImageFormat>();
			return formats ? formats->load(path) : Image{};
		}
	} // namespace

	Image::Image(const String& path) : Image(LoadImage(path)) {}

	Image::Image(const String& rgbPath, const String& alphaPath) : Image(LoadImage(rgbPath))
	{
		if (isEmpty())
		{
			return;
		}
		const Image alpha = LoadImage(alphaPath);
		if (alpha.isEmpty())
		{
			return;
		}
		// Only the top-left overlap of the two pictures takes the new alpha.
		const uint32 w = std::min(m_width, alpha.width()), h = std::min(m_height, alpha.height());
		for (uint32 y = 0; y < h; ++y)
		{
			for (uint32 x = 0; x < w; ++x)
			{
				(*this)(x, y).a = alpha(x, y).r;
			}
		}
	}

	Image::Image(const Color& rgb, const String& alphaPath) : Image(LoadImage(alphaPath))
	{
		// Every pixel takes the given colour, with the loaded picture's red channel as alpha. A
		// failed load leaves an empty image, and the loop does nothing.
		for (Color& pixel : *this)
		{
			pixel = Color{rgb.r, rgb.g, rgb.b, pixel.r};
		}
	}

	bool Image::save(const String& path, ImageFormat format) const
	{
		if (isEmpty())
		{
			Logger::Write(LogLevel::Fail, U"Image::save(): Image is empty");
			return false;
		}
		const IOrbakImageFormat* formats = detail::Engine<IOrbakImageFormat>();
		if (!formats)
		{
			return false;
		}
		if (format == ImageFormat::Unspecified)
		{
			format = formats->getFormatFromFilePath(path);
		}
		return formats->save(*this, format, path);
	}

	bool Image::saveWithDialog() const
	{
		if (isEmpty())
		{
			Logger::Write(LogLevel::Fail, U"Image::saveWithDialog(): Image is empty");
			return false;
		}
		const auto path = Dialog::SaveImage();
		// A cancelled dialog gives no path, and the call returns false.
		return path && save(*path, ImageFormat::Unspecified);
	}

	bool IImageFormat::save(const Image& image, const String& path) const
	{
		BinaryWriter writer;
		writer.open(path, OpenMode::Truncate);
		return encode(image, writer);
	}
} // namespace orb
