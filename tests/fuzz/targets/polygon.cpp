// Polygon construction and repair from coordinates read out of the input. Layout: one flags byte (bit 0: validate;
// bits 1-2: coordinates as raw doubles, signed bytes, 16-bit fixed point or floats), then rings, each a point
// count byte and its points. The first rings make polygon A (outer ring, then holes) up to a count of 0, the rest
// polygon B. A is built, checked, repaired and joined with B.
#include <cstring>
#include "FuzzSupport.hpp"
#include "PolygonChecks.hpp"

namespace
{
	using namespace orb;

	constexpr size_t MaxInput = size_t{1} << 16;
	constexpr size_t MaxRings = 8;

	class Coordinates
	{
	public:
		Coordinates(const uint8_t* data, const size_t size) : m_data{data}, m_size{size} {}

		[[nodiscard]] bool empty() const noexcept { return m_at >= m_size; }

		uint8 byte() { return empty() ? 0 : m_data[m_at++]; }

		void setMode(const uint8 mode) noexcept { m_mode = mode & 3; }

		// False once the input is used up.
		bool number(double& value)
		{
			static constexpr size_t Width[] = {8, 1, 2, 4};
			const size_t width = Width[m_mode];
			if (m_size - m_at < width)
			{
				m_at = m_size;
				return false;
			}
			const uint8_t* p = m_data + m_at;
			m_at += width;
			switch (m_mode)
			{
			case 0:
				std::memcpy(&value, p, 8);
				break;
			case 1:
				value = double(int8(p[0]));
				break;
			case 2:
				value = double(int16(uint16(p[0] | (p[1] << 8)))) / 16.0;
				break;
			default:
			{
				float f;
				std::memcpy(&f, p, 4);
				value = double(f);
			}
			}
			return true;
		}

		// Rings up to a count of 0 or the input's end: the outer ring and the holes.
		void rings(Array<Vec2>& outer, Array<Array<Vec2>>& holes)
		{
			for (size_t ring = 0; (ring < MaxRings) && !empty(); ++ring)
			{
				const uint8 count = byte();
				if (count == 0)
				{
					return;
				}
				Array<Vec2> points;
				Vec2 point;
				for (uint8 i = 0; (i < count) && number(point.x) && number(point.y); ++i)
				{
					points.push_back(point);
				}
				if (ring == 0)
				{
					outer = std::move(points);
				}
				else
				{
					holes.push_back(std::move(points));
				}
			}
		}

	private:
		const uint8_t* m_data;
		size_t m_size;
		size_t m_at = 0;
		uint8 m_mode = 0;
	};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > MaxInput)
	{
		return 0;
	}
	Coordinates input{data, size};
	const uint8 flags = input.byte();
	const bool validate = (flags & 1) != 0;
	input.setMode(flags >> 1);
	Array<Vec2> outerA, outerB;
	Array<Array<Vec2>> holesA, holesB;
	input.rings(outerA, holesA);
	input.rings(outerB, holesB);

	Polygon a{outerA, holesA, validate};
	if (validate)
	{
		fuzz::CheckValid(a);
	}
	fuzz::CheckTriangulation(a);
	(void)Polygon::IsValid(outerA, holesA);
	for (const Polygon& piece : Polygon::MakeValid(outerA, holesA))
	{
		fuzz::CheckValid(piece);
	}
	const Polygon b{outerB, holesB, validate};
	(void)a.append(b);
	fuzz::CheckTriangulation(a);
	return 0;
}
