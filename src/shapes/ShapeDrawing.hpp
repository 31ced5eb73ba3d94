#pragma once
// What the shapes' draw methods share: the renderer of the engine context and the 16-bit limits of its calls;
// and the most points a shape samples into a line string.
#include "LineStyle.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class IOrbakRenderer2D;
}

namespace orb::detail
{
	// The most vertices or indices one renderer call takes.
	inline constexpr uint64 MaxDrawCount = 65535;

	// Sampled and smoothed line strings (256 MiB of points): far past any drawing or painting, short of a request
	// that would exhaust the memory.
	inline constexpr uint64 MaxLineStringPoints = uint64{1} << 24;

	// True when `count` points fit MaxLineStringPoints; otherwise logs one Fail line naming `who`.
	[[nodiscard]] bool LineStringFits(const char32* who, uint64 count);

	// The renderer's current maximum scaling, 1 without an engine.
	[[nodiscard]] float CurrentMaxScaling() noexcept;

	// One closed or open line string of any length, in pieces when one renderer call cannot take it.
	void DrawLineString(const LineStyle& style, const Vec2* points, uint64 count, const Optional<Float2>& offset,
	                    double thickness, bool cornerFlag, const ColorF& color, bool closed);

	// A triangulation through `add` (addPolygon or addPolygonTransformed): in one call when it fits, else in
	// parts, each with the vertices its triangles use.
	template <class Add>
	void DrawTriangulation(const Array<Float2>& vertices, const Array<uint16>& indices, Add&& add);

	void SplitTriangulation(const Array<Float2>& vertices, const Array<uint16>& indices,
	                        void (*add)(void* context, const Array<Float2>&, const Array<uint16>&), void* context);

	template <class Add>
	void DrawTriangulation(const Array<Float2>& vertices, const Array<uint16>& indices, Add&& add)
	{
		if (vertices.size() <= MaxDrawCount && indices.size() <= MaxDrawCount)
		{
			add(vertices, indices);
			return;
		}
		SplitTriangulation(
		    vertices, indices,
		    [](void* context, const Array<Float2>& v, const Array<uint16>& i) { (*static_cast<Add*>(context))(v, i); },
		    &add);
	}
} // namespace orb::detail
