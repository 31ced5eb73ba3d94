/*
 * Declares the builders that turn shapes into vertex and index data for a sprite batch through a
 * BufferRequestCallback, writing straight into the memory it grants. QuadIndices and
 * RectFrameIndices are the index patterns they share; the quad pattern expects four vertices
 * stored top-left, top-right, bottom-left, bottom-right. Round shapes and polylines also take a
 * maximum scaling, which sets segment counts or the point-filtering threshold.
 */
#pragma once
#include <functional>
#include "MeshBuffer2D.hpp"
#include "Particle2D.hpp"
#include "Vertex2D.hpp"
#include "foundation/Array.hpp"
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "shapes/Circle.hpp"
#include "shapes/FloatQuad.hpp"
#include "shapes/FloatRect.hpp"

// Free functions that turn one shape into vertices and indices: each asks the sprite batch once for room,
// writes straight into it and returns the number of indices written (0 when the shape is empty or the batch
// refused it). Indices are local to the shape plus the granted base vertex. Untextured builders write only
// position and colour.
namespace orb::Vertex2DBuilder
{
	// Triangles (0, 1, 2) and (2, 1, 3) over four vertices in that stored order.
	inline constexpr uint16 QuadIndices[6] = {0, 1, 2, 2, 1, 3};
	// Eight triangles over eight frame vertices, even slots on outer corners and odd slots on
	// inner ones; the four pairs form the left, top, right and bottom bands in that order.
	inline constexpr uint16 RectFrameIndices[24] = {0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4,
	                                                5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
	// One request holds at most this many vertices and indices (both travel as uint16).
	inline constexpr uint32 MaxRequestCount = 0xFFFF;


	// Rectangles, frames, quads, triangles and single lines.
	uint16 BuildRect(BufferRequestCallback callback, const FloatRect& rect, const Float4 (&colors)[4]);
	// Per-corner colours in the overload above run clockwise from the top-left; this overload
	// paints every corner alike.
	uint16 BuildRect(BufferRequestCallback callback, const FloatRect& rect, const Float4& color);
	// The frame grows outward from rect by thickness, with innerColor on rect's own corners and
	// outerColor on the outer ones.
	uint16 BuildRectFrame(BufferRequestCallback callback, const FloatRect& rect, float thickness,
	                      const Float4& innerColor, const Float4& outerColor);
	// colors pair with p0 to p3 by index, and the points go round the quad in order, since p2 and
	// p3 trade slots to fit QuadIndices.
	uint16 BuildQuad(BufferRequestCallback callback, const FloatQuad& quad, const Float4 (&colors)[4]);
	uint16 BuildQuad(BufferRequestCallback callback, const FloatQuad& quad, const Float4& color);
	uint16 BuildTriangle(BufferRequestCallback callback, const Float2 (&points)[3], const Float4 (&colors)[3]);
	uint16 BuildTriangle(BufferRequestCallback callback, const Float2 (&points)[3], const Float4& color);
	// colors[0] is at begin and colors[1] at end; a non-positive or NaN thickness or a zero-length
	// line gives 0.
	uint16 BuildUncappedLine(BufferRequestCallback callback, const Float2& begin, const Float2& end, float thickness,
	                         const Float4 (&colors)[2]);
	uint16 BuildSquareCapLine(BufferRequestCallback callback, const Float2& begin, const Float2& end, float thickness,
	                          const Float4 (&colors)[2]);
	// Draws only the uncapped body; capAngle gets the angle pointing from end back to begin, and
	// only when something is drawn.
	uint16 BuildRoundCapLine(BufferRequestCallback callback, const Float2& begin, const Float2& end, float thickness,
	                         const Float4 (&colors)[2], float& capAngle);
	// Square-capped; texture coordinates run along the line in thickness units with a period of 3,
	// shifted by dotOffset.
	uint16 BuildSquareDotLine(BufferRequestCallback callback, const Float2& begin, const Float2& end, float thickness,
	                          const Float4 (&colors)[2], float dotOffset, float maxScaling);
	// Square-capped outline with a period of 2; alignDots drops the offset and stretches the run
	// to an odd length.
	uint16 BuildRoundDotLine(BufferRequestCallback callback, const Float2& begin, const Float2& end, float thickness,
	                         const Float4 (&colors)[2], float dotOffset, bool alignDots);

	// Round shapes; s is the renderer's maximum scaling, which sets the segment counts.
	[[nodiscard]] uint16 CircleQuality(float x) noexcept;
	[[nodiscard]] uint16 CircleFrameQuality(float x) noexcept;
	[[nodiscard]] uint16 CircleArcQuality(float x, float angle) noexcept;
	[[nodiscard]] uint16 EllipseQuality(float x) noexcept;
	[[nodiscard]] uint16 RoundRectQuality(float x) noexcept;

	uint16 BuildCircle(BufferRequestCallback callback, const Float2& center, float r, const Float4& innerColor,
	                   const Float4& outerColor, float s);
	uint16 BuildCircleFrame(BufferRequestCallback callback, const Float2& center, float r, float thickness,
	                        const Float4& innerColor, const Float4& outerColor, float s);
	uint16 BuildCirclePie(BufferRequestCallback callback, const Float2& center, float r, float startAngle, float angle,
	                      const Float4& innerColor, const Float4& outerColor, float s);
	uint16 BuildCircleArc(BufferRequestCallback callback, const Float2& center, float r, float startAngle, float angle,
	                      float thickness, const Float4& innerColor, const Float4& outerColor, float s);
	uint16 BuildCircleArc(BufferRequestCallback callback, const Float2& center, float r, float startAngle, float angle,
	                      float thickness, const Float4& color, float s);
	uint16 BuildEllipse(BufferRequestCallback callback, const Float2& center, float a, float b,
	                    const Float4& innerColor, const Float4& outerColor, float s);
	uint16 BuildEllipseFrame(BufferRequestCallback callback, const Float2& center, float a, float b, float thickness,
	                         const Float4& innerColor, const Float4& outerColor, float s);
	uint16 BuildRoundRect(BufferRequestCallback callback, const FloatRect& rect, float w, float h, float r,
	                      const Float4& color, float s);

	// Line strings, polygons, raw geometry and textured shapes.
	uint16 BuildUncappedLineString(BufferRequestCallback callback, const Vec2* points, uint16 size,
	                               const Optional<Float2>& offset, float thickness, bool keepSharpCorners,
	                               const Float4& color, float maxScaling, float& startCapAngle, float& endCapAngle);
	// With keepSharpCorners false, corners gain split points first. Both strip builders draw one
	// joined strip; the uncapped one ends flush and reports its cap angles on success, while the
	// capped one extends the open ends.
	uint16 BuildCappedLineString(BufferRequestCallback callback, const Vec2* points, uint16 size,
	                             const Optional<Float2>& offset, float thickness, bool keepSharpCorners,
	                             const Float4& color, bool isClosed, float maxScaling);
	// continued: the points are a piece of a longer string after its first, so aligned round dots go on in the
	// phase every segment after a string's first starts in.
	uint16 BuildDottedLineString(BufferRequestCallback callback, const Vec2* points, uint16 size,
	                             const Optional<Float2>& offset, float thickness, const Float4& color, bool isClosed,
	                             bool squareDots, float dotOffset, bool alignDots, float maxScaling,
	                             bool continued = false);
	uint16 BuildPolygonFrame(BufferRequestCallback callback, const Float2* points, uint16 size, float thickness,
	                         const Float4& color, float maxScaling);
	// indices count from 0 within vertices; offset, when set, shifts every vertex; empty input
	// gives 0.
	uint16 BuildPolygon(BufferRequestCallback callback, const Array<Float2>& vertices, const Array<uint16>& indices,
	                    const Optional<Float2>& offset, const Float4& color);
	// Each vertex is rotated by the angle whose sine is s and cosine is c, then moved by pos.
	uint16 BuildPolygonTransformed(BufferRequestCallback callback, const Array<Float2>& vertices,
	                               const Array<uint16>& indices, float s, float c, const Float2& pos,
	                               const Float4& color);
	// Draws indices from startIndex, clamped to the buffer and cut to whole triangles; all
	// vertices are copied.
	uint16 BuildMeshBuffer(BufferRequestCallback callback, const MeshBuffer2D& meshBuffer, uint16 startIndex,
	                       uint16 indexCount);
	uint16 BuildIndexedVertices(BufferRequestCallback callback, const Vertex2D* vertices, size_t vertexCount,
	                            const uint16* indices, size_t indexCount);
	uint16 BuildTextureRegion(BufferRequestCallback callback, const FloatRect& rect, const FloatRect& uv,
	                          const Float4 (&colors)[4]);
	uint16 BuildTextureRegion(BufferRequestCallback callback, const FloatRect& rect, const FloatRect& uv,
	                          const Float4& color);
	// uv's top-left, top-right, bottom-right and bottom-left land on p0, p1, p2 and p3.
	uint16 BuildTexturedQuad(BufferRequestCallback callback, const FloatQuad& quad, const FloatRect& uv,
	                         const Float4& color);
	// A fan of 18 to 255 rim segments, with the uv rectangle mapped onto the circle's bounding
	// square.
	uint16 BuildTexturedCircle(BufferRequestCallback callback, const Circle& circle, const FloatRect& uv,
	                           const Float4& color, float s);
	// One rotated textured square per particle; callbacks that are set replace the start size and
	// colour.
	uint16 BuildTexturedParticles(BufferRequestCallback callback, const Array<Particle2D>& particles,
	                              const ParticleSizeCallback& sizeCallback, const ParticleColorCallback& colorCallback);
} // namespace orb::Vertex2DBuilder
