// Writes the engine's window icon at 16, 24, 32, 48 and 256 pixels as PNG files <size>.png: a ringed orb
// on a rounded navy tile. Every size is drawn from the same shapes with 8 x 8 samples a pixel.
// Usage: window_icon <output directory>
#include <png.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
	constexpr double Pi = 3.14159265358979323846;

	struct Colour
	{
		double r, g, b, a; // straight alpha, 0..1
	};

	constexpr Colour Tile{0.114, 0.153, 0.345, 1.0};     // navy
	constexpr Colour Orb{1.0, 0.541, 0.196, 1.0};        // orange
	constexpr Colour OrbShade{0.859, 0.341, 0.133, 1.0}; // its lower right
	constexpr Colour Highlight{1.0, 0.843, 0.588, 1.0};  // its lit spot
	constexpr Colour Ring{0.239, 0.835, 0.788, 1.0};     // teal
	constexpr Colour Moon{1.0, 1.0, 1.0, 1.0};

	// Source-over on premultiplied values.
	void Over(double (&dst)[4], const Colour& c, const double coverage)
	{
		const double a = c.a * coverage;
		dst[0] = c.r * a + dst[0] * (1 - a);
		dst[1] = c.g * a + dst[1] * (1 - a);
		dst[2] = c.b * a + dst[2] * (1 - a);
		dst[3] = a + dst[3] * (1 - a);
	}

	bool InRoundedSquare(const double x, const double y, const double inset, const double radius)
	{
		const double lo = inset + radius, hi = 1.0 - inset - radius;
		const double dx = std::max({lo - x, 0.0, x - hi});
		const double dy = std::max({lo - y, 0.0, y - hi});
		const bool inside = x >= inset && x <= 1.0 - inset && y >= inset && y <= 1.0 - inset;
		return inside && dx * dx + dy * dy <= radius * radius;
	}

	// The ring: an ellipse tilted by RingTilt around the centre, in the orb's frame.
	constexpr double RingTilt = -24.0 * Pi / 180.0;
	constexpr double RingA = 0.44, RingB = 0.13;

	// (x, y) in the ring's unrotated frame, centred.
	void ToRingFrame(const double x, const double y, double& u, double& v)
	{
		const double cx = x - 0.5, cy = y - 0.5;
		u = cx * std::cos(-RingTilt) - cy * std::sin(-RingTilt);
		v = cx * std::sin(-RingTilt) + cy * std::cos(-RingTilt);
	}

	// Whether the point lies within halfWidth of the ellipse (first-order distance to it).
	bool OnRing(const double u, const double v, const double halfWidth)
	{
		const double f = (u / RingA) * (u / RingA) + (v / RingB) * (v / RingB) - 1.0;
		const double gu = 2 * u / (RingA * RingA), gv = 2 * v / (RingB * RingB);
		return std::abs(f) <= halfWidth * std::sqrt(gu * gu + gv * gv);
	}

	// The colour of the icon at (x, y) in 0..1 (premultiplied), for an icon of `size` pixels.
	void Sample(const double x, const double y, const int size, double (&out)[4])
	{
		out[0] = out[1] = out[2] = out[3] = 0;
		// Thin features stay at least about a pixel wide at the small sizes.
		const double pixel = 1.0 / size;
		if (InRoundedSquare(x, y, 0.03, 0.2))
		{
			Over(out, Tile, 1.0);
		}
		const double orbRadius = 0.27;
		const double dx = x - 0.5, dy = y - 0.5;
		const bool inOrb = dx * dx + dy * dy <= orbRadius * orbRadius;
		double u = 0, v = 0;
		ToRingFrame(x, y, u, v);
		const double ringHalf = std::max(0.02, 0.55 * pixel);
		const bool ring = OnRing(u, v, ringHalf);
		// The far half of the ring passes behind the orb.
		if (ring && v < 0)
		{
			Over(out, Ring, 1.0);
		}
		if (inOrb)
		{
			// Shaded away from a light at the upper left.
			const double lit = std::clamp(0.5 - (dx + dy) / (2.4 * orbRadius), 0.0, 1.0);
			const Colour c{OrbShade.r + (Orb.r - OrbShade.r) * lit, OrbShade.g + (Orb.g - OrbShade.g) * lit,
			               OrbShade.b + (Orb.b - OrbShade.b) * lit, 1.0};
			Over(out, c, 1.0);
			const double hx = x - 0.41, hy = y - 0.40;
			if (size >= 24 && hx * hx + hy * hy <= 0.07 * 0.07)
			{
				Over(out, Highlight, 1.0);
			}
		}
		if (ring && v >= 0)
		{
			Over(out, Ring, 1.0);
		}
		// A small moon riding the ring's near side, on the right.
		const double angle = 0.22 * Pi;
		const double mu = RingA * std::cos(angle), mv = RingB * std::sin(angle);
		const double mx = 0.5 + mu * std::cos(RingTilt) - mv * std::sin(RingTilt);
		const double my = 0.5 + mu * std::sin(RingTilt) + mv * std::cos(RingTilt);
		const double moonRadius = std::max(0.055, 1.2 * pixel);
		if ((x - mx) * (x - mx) + (y - my) * (y - my) <= moonRadius * moonRadius)
		{
			Over(out, Moon, 1.0);
		}
	}

	std::vector<unsigned char> Draw(const int size)
	{
		constexpr int Grid = 8;
		std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
		for (int py = 0; py < size; ++py)
		{
			for (int px = 0; px < size; ++px)
			{
				double sum[4] = {0, 0, 0, 0};
				for (int sy = 0; sy < Grid; ++sy)
				{
					for (int sx = 0; sx < Grid; ++sx)
					{
						double s[4];
						Sample((px + (sx + 0.5) / Grid) / size, (py + (sy + 0.5) / Grid) / size, size, s);
						for (int k = 0; k < 4; ++k)
						{
							sum[k] += s[k];
						}
					}
				}
				unsigned char* p = &rgba[(static_cast<size_t>(py) * size + px) * 4];
				const double a = sum[3] / (Grid * Grid);
				for (int k = 0; k < 3; ++k)
				{
					// Back to straight alpha for the file.
					const double c = a > 0 ? sum[k] / sum[3] : 0.0;
					p[k] = static_cast<unsigned char>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
				}
				p[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
			}
		}
		return rgba;
	}

	bool WritePng(const std::string& path, const int size, const std::vector<unsigned char>& rgba)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		image.width = static_cast<png_uint_32>(size);
		image.height = static_cast<png_uint_32>(size);
		image.format = PNG_FORMAT_RGBA;
		// Written whole to a temporary name first: an interrupted run leaves no truncated icon behind.
		const std::string temporary = path + ".tmp";
		if (!png_image_write_to_file(&image, temporary.c_str(), 0, rgba.data(), size * 4, nullptr))
		{
			std::remove(temporary.c_str());
			return false;
		}
		return std::rename(temporary.c_str(), path.c_str()) == 0;
	}
} // namespace

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: window_icon <output directory>\n");
		return 1;
	}
	const std::string dir = argv[1];
	for (const int size : {16, 24, 32, 48, 256})
	{
		if (!WritePng(dir + "/" + std::to_string(size) + ".png", size, Draw(size)))
		{
			std::fprintf(stderr, "window_icon: cannot write %s/%d.png\n", dir.c_str(), size);
			return 1;
		}
	}
	return 0;
}
