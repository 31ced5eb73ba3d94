#pragma once
#include <ostream>
#include <sstream>
#include <string>
#include "foundation/Color.hpp"
#include "image/Image.hpp"

namespace orb
{
	inline void PrintTo(const Color& c, std::ostream* os)
	{
		*os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
	}
}

namespace orb::test
{
	// A deterministic noise picture: every channel, alpha included, takes many values.
	inline Image Noise(const uint32 w, const uint32 h, uint32 seed)
	{
		Image image(w, h);
		for (Color& c : image)
		{
			seed = seed * 1664525u + 1013904223u;
			c = Color{uint8(seed >> 24), uint8(seed >> 16), uint8(seed >> 8), uint8(seed >> 1)};
		}
		return image;
	}

	// Pixels that differ between two images of one size, as "(x, y): a vs b" lines (at most ten).
	inline std::string Differences(const Image& a, const Image& b)
	{
		std::string out;
		int shown = 0;
		for (uint32 y = 0; y < a.height(); ++y)
		{
			for (uint32 x = 0; x < a.width(); ++x)
			{
				if (!(a(x, y) == b(x, y)) && (shown++ < 10))
				{
					std::ostringstream line;
					line << '(' << x << ", " << y << "): ";
					PrintTo(a(x, y), &line);
					line << " vs ";
					PrintTo(b(x, y), &line);
					out += line.str() + '\n';
				}
			}
		}
		return out;
	}
}
