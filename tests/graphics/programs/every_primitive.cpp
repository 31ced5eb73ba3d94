// A whole-engine program that draws every primitive kind of the 2D renderer in one frame, one cell each, and
// saves that frame with the engine's screen capture into its working directory.
#include <Orbak.hpp>
#include <cstdio>
#include <numbers>
#include "graphics/CellFrameProgram.hpp"
#include "graphics/EveryPrimitive.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/MeshBuffer2D.hpp"
#include "graphics/Particle2D.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Say;
namespace ep = orbtest::every_primitive;

namespace
{
	// Scales each 0 to 255 channel into the renderer's 0 to 1 range and always sets alpha to 1; a
	// channel of 255 becomes 1.0 and 51 becomes 0.2.
	Float4 ToFloat4(const ep::RGB& c)
	{
		return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
	}
	// P and S give a cell's primary and secondary colours in renderer form, so every cell below is
	// painted in the colours that ep assigns to it.
	Float4 P(ep::Cell cell)
	{
		return ToFloat4(ep::Primary(cell));
	}
	Float4 S(ep::Cell cell)
	{
		return ToFloat4(ep::Secondary(cell));
	}

	// Scene position of a point given in the cell's own coordinates.
	Float2 At(ep::Cell cell, float x, float y)
	{
		// Adds the cell's left and top edges to the cell-local point; for a cell at (200, 100),
		// the point (20, 20) becomes (220, 120).
		return {static_cast<float>(ep::CellLeft(cell)) + x, static_cast<float>(ep::CellTop(cell)) + y};
	}
	// This does the same as At in double precision, for the Vec2 points of the hump line string,
	// which gets no offset and so needs scene positions.
	Vec2 AtVec(ep::Cell cell, double x, double y)
	{
		return {ep::CellLeft(cell) + x, ep::CellTop(cell) + y};
	}
	FloatRect RectAt(ep::Cell cell, float l, float t, float r, float b)
	{
		// Both corners go through At, so (20, 20, 80, 80) in a cell whose corner is (200, 100)
		// becomes (220, 120, 300, 180).
		const Float2 lt = At(cell, l, t), rb = At(cell, r, b);
		return {lt.x, lt.y, rb.x, rb.y};
	}

	// Left texel the cell's primary colour, right texel its secondary one.
	Texture TwoTexels(ep::Cell cell)
	{
		// Narrows ep::RGB channels into the 8-bit Color that Image holds.
		const auto color = [](const ep::RGB& c) {
			return Color{static_cast<uint8>(c.r), static_cast<uint8>(c.g), static_cast<uint8>(c.b)};
		};
		// The whole 2 x 1 image starts in the primary colour, and then only texel (1, 0) is
		// overwritten.
		Image image{2, 1, color(ep::Primary(cell))};
		image(1, 0) = color(ep::Secondary(cell));
		return Texture{image};
	}

	// The 60 x 60 square at (20, 20) of a cell as four vertices: top-left, top-right, bottom-left, bottom-right.
	std::array<Vertex2D, 4> SquareVertices(ep::Cell cell, const Float4& color)
	{
		// UVs run from (0, 0) at the top-left to (1, 1) at the bottom-right. With nearest
		// sampling, a textured square shows the left texel over its left half and the right texel
		// over its right half.
		return {{{At(cell, 20, 20), {0, 0}, color},
		         {At(cell, 80, 20), {1, 0}, color},
		         {At(cell, 20, 80), {0, 1}, color},
		         {At(cell, 80, 80), {1, 1}, color}}};
	}
	// Two triangles over SquareVertices' order: 0, 1, 2 is top-left, top-right, bottom-left, and
	// 2, 1, 3 is bottom-left, top-right, bottom-right. Together they cover the square.
	constexpr uint16 SquareIndices[6] = {0, 1, 2, 2, 1, 3};

	// Each texture is built from its own cell's colour pair. Main creates one instance before
	// capturing, and the draw callback borrows it by reference.
	struct Textures
	{
		Texture mesh = TwoTexels(ep::MeshBufferTextured);
		Texture region = TwoTexels(ep::TextureRegion);
		Texture quad = TwoTexels(ep::TexturedQuad);
		Texture circle = TwoTexels(ep::TexturedCircle);
		Texture particles = TwoTexels(ep::TexturedParticles);
	};

	void DrawEveryPrimitive(IOrbakRenderer2D& r, const Textures& textures)
	{
		constexpr float Pi = std::numbers::pi_v<float>;

		r.addRect(RectAt(ep::RectOneColor, 20, 20, 80, 80), P(ep::RectOneColor));
		// All four colours are primary except the second, which is secondary, so this rectangle
		// differs from the one-colour cell only by a gradient toward one corner.
		const Float4 four[4] = {P(ep::RectFourColors), S(ep::RectFourColors), P(ep::RectFourColors),
		                        P(ep::RectFourColors)};
		r.addRect(RectAt(ep::RectFourColors, 20, 20, 80, 80), four);
		r.addRectFrame(RectAt(ep::RectFrame, 30, 30, 70, 70), 8, P(ep::RectFrame));

		const struct
		{
			ep::Cell cell;
			LineStyle style;
		} lines[] = {{ep::LineSquareCap, LineStyle::SquareCap},
		             {ep::LineRoundCap, LineStyle::RoundCap},
		             {ep::LineNoCap, LineStyle::NoCap},
		             {ep::LineSquareDot, LineStyle::SquareDot},
		             {ep::LineRoundDot, LineStyle::RoundDot}};
		for (const auto& line : lines)
		{
			// Both ends get the same colour, so the five line cells differ only in style: each
			// line runs from x 20 to 80 at y 50 and is 12 px thick.
			const Float4 colors[2] = {P(line.cell), P(line.cell)};
			r.addLine(line.style, At(line.cell, 20, 50), At(line.cell, 80, 50), 12, colors);
		}

		const Float2 triangle[3] = {At(ep::Triangle, 50, 15), At(ep::Triangle, 85, 80), At(ep::Triangle, 15, 80)};
		r.addTriangle(triangle, P(ep::Triangle));
		r.addQuad(FloatQuad{At(ep::Quad, 30, 20), At(ep::Quad, 80, 30), At(ep::Quad, 70, 80), At(ep::Quad, 20, 70)},
		          P(ep::Quad));
		r.addCircle(At(ep::Circle, 50, 50), 30, P(ep::Circle), P(ep::Circle));
		r.addCircleFrame(At(ep::CircleFrame, 50, 50), 20, 8, P(ep::CircleFrame), P(ep::CircleFrame));
		r.addCirclePie(At(ep::Pie, 50, 50), 30, 0, Pi / 2, P(ep::Pie));
		r.addCircleArc(At(ep::Arc, 50, 50), 20, 0, Pi, 8, P(ep::Arc));
		r.addEllipse(At(ep::Ellipse, 50, 50), 35, 20, P(ep::Ellipse), P(ep::Ellipse));
		r.addEllipseFrame(At(ep::EllipseFrame, 50, 50), 30, 15, 6, P(ep::EllipseFrame), P(ep::EllipseFrame));
		r.addRoundRect(RectAt(ep::RoundRect, 20, 20, 80, 80), 60, 60, 15, P(ep::RoundRect));

		// Line strings in cell coordinates, moved into place by the offset.
		const Vec2 vee[3] = {{20, 30}, {50, 70}, {80, 30}};
		// These strings pass cell-local points and put the cell's corner in the offset argument.
		// The hump below is placed in scene coordinates with AtVec and takes none, so both ways of
		// positioning a string are drawn.
		r.addLineString(LineStyle::SquareCap, vee, 3, At(ep::LineStringOpen, 0, 0), 8, false, P(ep::LineStringOpen),
		                false);
		const Vec2 ring[3] = {{20, 80}, {50, 20}, {80, 80}};
		r.addLineString(LineStyle::SquareCap, ring, 3, At(ep::LineStringClosed, 0, 0), 6, false,
		                P(ep::LineStringClosed), true);
		const Vec2 hump[3] = {AtVec(ep::LineStringRoundCap, 20, 50), AtVec(ep::LineStringRoundCap, 50, 30),
		                      AtVec(ep::LineStringRoundCap, 80, 50)};
		r.addLineString(LineStyle::RoundCap, hump, 3, none, 10, false, P(ep::LineStringRoundCap), false);
		const Vec2 ell[3] = {{20, 20}, {20, 80}, {80, 80}};
		r.addLineString(LineStyle::SquareDot, ell, 3, At(ep::LineStringDotted, 0, 0), 8, false, P(ep::LineStringDotted),
		                false);

		// The fan splits the four corners into triangles 0, 1, 2 and 0, 2, 3, and the bar below
		// reuses it because it also has four corners in the same order.
		const Array<Float2> square{{20, 20}, {80, 20}, {80, 80}, {20, 80}};
		const Array<uint16> fan{0, 1, 2, 0, 2, 3};
		r.addPolygon(square, fan, At(ep::Polygon, 0, 0), P(ep::Polygon));
		const Array<Float2> bar{{-25, -10}, {25, -10}, {25, 10}, {-25, 10}};
		// The bar's points surround the origin, 50 x 20, so only the last position, the cell's
		// centre (50, 50), puts it in its cell.
		r.addPolygonTransformed(bar, fan, 1.0f, 0.0f, At(ep::PolygonTransformed, 50, 50), P(ep::PolygonTransformed));
		const Float2 outline[4] = {At(ep::PolygonFrame, 25, 25), At(ep::PolygonFrame, 75, 25),
		                           At(ep::PolygonFrame, 75, 75), At(ep::PolygonFrame, 25, 75)};
		r.addPolygonFrame(outline, 4, 6, P(ep::PolygonFrame));

		// Four vertices and six indices, filled by copying the shared square and its index list,
		// then submitted without a texture.
		MeshBuffer2D mesh{4, 6};
		const auto meshVertices = SquareVertices(ep::MeshBuffer, P(ep::MeshBuffer));
		std::copy(meshVertices.begin(), meshVertices.end(), mesh.vertices.begin());
		std::copy(std::begin(SquareIndices), std::end(SquareIndices), mesh.indices.begin());
		r.addMeshBuffer(mesh, 0, 6);
		MeshBuffer2D texturedMesh{4, 6};
		// A white vertex colour lets the texels' own colours show in the textured mesh, which is
		// filled here but only submitted after nearest sampling is set.
		const auto texturedVertices = SquareVertices(ep::MeshBufferTextured, Float4{1, 1, 1, 1});
		std::copy(texturedVertices.begin(), texturedVertices.end(), texturedMesh.vertices.begin());
		std::copy(std::begin(SquareIndices), std::end(SquareIndices), texturedMesh.indices.begin());

		const auto indexed = SquareVertices(ep::IndexedVertices, P(ep::IndexedVertices));
		r.addIndexedVertices(indexed.data(), indexed.size(), SquareIndices, 6);

		// The textured shapes sample their two texels without blending them.
		r.setSamplerState(0, SamplerState::GetPreset(SamplerState::ClampNearest));
		r.addMeshBuffer(textures.mesh, texturedMesh, 0, 6);
		r.addTextureRegion(textures.region, RectAt(ep::TextureRegion, 20, 20, 80, 80), FloatRect{0, 0, 1, 1},
		                   Float4{1, 1, 1, 1});
		// The UV rectangle runs u from 1 to 0, so this quad shows its two texels mirrored compared
		// with the texture region cell.
		r.addTexturedQuad(textures.quad,
		                  FloatQuad{At(ep::TexturedQuad, 20, 20), At(ep::TexturedQuad, 80, 20),
		                            At(ep::TexturedQuad, 80, 80), At(ep::TexturedQuad, 20, 80)},
		                  FloatRect{1, 0, 0, 1}, Float4{1, 1, 1, 1});
		const Float2 circleCentre = At(ep::TexturedCircle, 50, 50);
		r.addTexturedCircle(textures.circle, orb::Circle{circleCentre.x, circleCentre.y, 30}, FloatRect{0, 0, 1, 1},
		                    Float4{1, 1, 1, 1});
		// Black, size 12 particles: the callbacks make them white and 24 pixels wide.
		Array<Particle2D> particles(2, Particle2D{});
		particles[0].pos = At(ep::TexturedParticles, 30, 50);
		particles[1].pos = At(ep::TexturedParticles, 70, 50);
		// A half turn, so the second particle's texels appear in the opposite order from the first
		// particle's.
		particles[1].rotation = Pi;
		for (auto& p : particles)
		{
			p.startColor = Float4{0, 0, 0, 1};
			p.startSize = 12;
		}
		r.addTexturedParticles(
		    textures.particles, particles, [](float size, float, float) { return size * 2; },
		    [](const Float4&, float, float) {
			    return Float4{1, 1, 1, 1};
		    });
		// Puts linear clamping back after the textured shapes, so nearest sampling does not stay
		// in effect for later drawing.
		r.setSamplerState(0, SamplerState::GetPreset(SamplerState::ClampLinear));
	}
} // namespace

void Main()
{
	// Null when the engine has no 2D renderer. The program then only says so and returns, and no
	// capture is written.
	auto* renderer = detail::Engine<IOrbakRenderer2D>();
	if (!renderer)
	{
		Say("NO ENGINE");
		return;
	}
	const Textures textures;
	// Draws every primitive in one frame and saves the capture under ep::CaptureFile. The textures
	// are created before this call so they exist for the whole draw.
	orbtest::cell_frame::DrawAndCapture(ep::CaptureFile, [&] { DrawEveryPrimitive(*renderer, textures); });
}
