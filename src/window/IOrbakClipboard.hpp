#pragma once
#include "foundation/Array.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class Image;

	class IOrbakClipboard
	{
	public:
		static IOrbakClipboard* Create();

		virtual ~IOrbakClipboard() = default;
		virtual void init() = 0;
		// Whether another program changed the clipboard since the last question; writes of this one do not count.
		virtual bool hasChanged() = 0;
		virtual bool getText(String& text) = 0;
		virtual bool getImage(Image& image) = 0;
		virtual bool getFilePaths(Array<String>& paths) = 0;
		virtual void setText(const String& text) = 0;
		virtual void setImage(const Image& image) = 0;
		virtual void clear() = 0;
	};
}
