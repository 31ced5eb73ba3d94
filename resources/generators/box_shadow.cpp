// Writes the six levels of the box-shadow texture (256 down to 8 pixels square) as PNG files:
// white texels whose alpha falls off radially from 255 at the centre to 0 at the edge.
// Usage: box_shadow <output directory>
#include <png.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
	// Alpha along a ray of the 256 level, every 16 texels from the centre; a cubic through these points.
	constexpr double Samples[9] = {255, 202, 152, 108, 72, 43, 23, 9, 0};

	double Profile(const double r) // r: distance / half size
	{
		if (r >= 1.0)
		{
			return 0.0;
		}
		const double t = r * 8.0;
		const int i = static_cast<int>(t);
		const double f = t - i;
		const auto at = [](int k) { return Samples[std::clamp(k, 0, 8)]; };
		const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
		// Catmull-Rom, clamped so the falloff never rises or leaves 0..255.
		const double v = 0.5 * (2 * p1 + (-p0 + p2) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f +
		                        (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f);
		return std::clamp(v, std::min(p1, p2), std::max(p1, p2));
	}

	bool WritePng(const std::string& path, const int size, const std::vector<unsigned char>& alpha)
	{
		FILE* file = std::fopen(path.c_str(), "wb");
		if (!file)
		{
			return false;
		}
		png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		if (setjmp(png_jmpbuf(png)))
		{
			png_destroy_write_struct(&png, &info);
			std::fclose(file);
			return false;
		}
		png_init_io(png, file);
		png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		             PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		std::vector<unsigned char> row(static_cast<size_t>(size) * 4);
		for (int y = 0; y < size; ++y)
		{
			for (int x = 0; x < size; ++x)
			{
				unsigned char* p = &row[static_cast<size_t>(x) * 4];
				p[0] = p[1] = p[2] = 255;
				p[3] = alpha[static_cast<size_t>(y) * size + x];
			}
			png_write_row(png, row.data());
		}
		png_write_end(png, nullptr);
		png_destroy_write_struct(&png, &info);
		return std::fclose(file) == 0;
	}
} // namespace

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: box_shadow <output directory>\n");
		return 1;
	}
	const std::string dir = argv[1];
	// Every level samples the same profile at its own resolution, so each has an opaque centre texel.
	for (int size = 256; size >= 8; size /= 2)
	{
		const double half = size / 2.0;
		std::vector<unsigned char> alpha(static_cast<size_t>(size) * size);
		for (int y = 0; y < size; ++y)
		{
			for (int x = 0; x < size; ++x)
			{
				alpha[static_cast<size_t>(y) * size + x] =
				    static_cast<unsigned char>(std::lround(Profile(std::hypot(x - half, y - half) / half)));
			}
		}
		if (!WritePng(dir + "/" + std::to_string(size) + ".png", size, alpha))
		{
			std::fprintf(stderr, "box_shadow: cannot write %s/%d.png\n", dir.c_str(), size);
			return 1;
		}
	}
	return 0;
}
