/*
 * Implements the helpers that shape drawing shares. CurrentMaxScaling reads the renderer's maximum
 * scaling and falls back to 1 without a renderer. LineStringFits rejects line strings longer than
 * MaxLineStringPoints and logs one Fail line for them. DrawLineString hands line strings to
 * AddLineString. SplitTriangulation breaks a triangulation too large for one renderer call into
 * parts of at most MaxDrawCount vertices and indices, each renumbered so its indices point only
 * into its own vertices.
 */
#include "ShapeDrawing.hpp"
#include <vector>
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/LineStringPieces.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::detail
{
	float CurrentMaxScaling() noexcept
	{
		const auto* renderer = Engine<IOrbakRenderer2D>();
		return renderer ? renderer->getMaxScaling() : 1.0f;
	}

	bool LineStringFits(const char32* who, const uint64 count)
	{
		if (count <= MaxLineStringPoints)
		{
			return true;
		}
		LOG_FAIL(Fmt(U"{}: {} points are more than a line string may hold ({})", who, count, MaxLineStringPoints));
		return false;
	}

	void DrawLineString(const LineStyle& style, const Vec2* points, const uint64 count, const Optional<Float2>& offset,
	                    const double thickness, const bool cornerFlag, const ColorF& color, const bool closed)
	{
		// Nothing is drawn when the engine context holds no renderer.
		if (auto* renderer = Engine<IOrbakRenderer2D>())
		{
			AddLineString(*renderer, style, points, count, offset, static_cast<float>(thickness), cornerFlag,
			              color.toFloat4(), closed);
		}
	}

	void SplitTriangulation(const Array<Float2>& vertices, const Array<uint16>& indices,
	                        void (*add)(void* context, const Array<Float2>&, const Array<uint16>&), void* context)
	{
		constexpr uint32 Unused = 0xFFFFFFFF;
		// Maps each source vertex to its index in the current part, or Unused while the part does
		// not hold it yet.
		std::vector<uint32> local(vertices.size(), Unused);
		Array<Float2> partVertices;
		Array<uint16> partIndices;
		const auto flush = [&] {
			if (!partIndices.isEmpty())
			{
				add(context, partVertices, partIndices);
			}
			partVertices.clear();
			partIndices.clear();
		};
		// Lists the source vertices given a slot in the current part, so a flush resets only those
		// entries instead of the whole map.
		std::vector<uint32> used;
		for (size_t t = 0; t + 2 < indices.size(); t += 3)
		{
			// A triangle naming a vertex past the end is skipped whole.
			if (indices[t] >= local.size() || indices[t + 1] >= local.size() || indices[t + 2] >= local.size())
			{
				continue;
			}
			uint32 fresh = 0;
			for (size_t k = 0; k < 3; ++k)
			{
				fresh += local[indices[t + k]] == Unused ? 1 : 0;
			}
			// Example: a part holding 65534 vertices meets a triangle with two fresh vertices;
			// 65536 exceeds 65535, so the part is flushed and the triangle starts the next one.
			if (partVertices.size() + fresh > MaxDrawCount || partIndices.size() + 3 > MaxDrawCount)
			{
				flush();
				for (const uint32 v : used)
				{
					local[v] = Unused;
				}
				used.clear();
			}
			for (size_t k = 0; k < 3; ++k)
			{
				const uint16 v = indices[t + k];
				if (local[v] == Unused)
				{
					local[v] = static_cast<uint32>(partVertices.size());
					partVertices.push_back(vertices[v]);
					used.push_back(v);
				}
				partIndices.push_back(static_cast<uint16>(local[v]));
			}
		}
		flush();
	}
} // namespace orb::detail
