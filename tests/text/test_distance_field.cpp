// The multi-channel distance-field generator against FreeType: each glyph's field is compared with a raster of
// the same outline at 16 times the resolution and with distances to a densely flattened copy of the outline.
#include <gtest/gtest.h>
#include "TextTestSupport.hpp"
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include <bit>
#include <cmath>
#include "text/DistanceField.hpp"

using namespace orb;
using namespace orb::detail;

namespace
{
	constexpr int Supersampling = 16;
	constexpr double Range = 2.0;
	constexpr double AngleThreshold = 3.0;

	struct GlyphCase
	{
		const char* font;
		char32_t codePoint;
	};

	// The outline of a glyph in font units, as the field is made from it.
	struct LoadedGlyph
	{
		test::ReferenceFace face;
		FT_Outline* outline = nullptr;

		LoadedGlyph(const GlyphCase& c) : face{test::CachedFont(Unicode::Widen(c.font)), 0}
		{
			if (face.face && FT_Load_Char(face.face, c.codePoint, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0)
			{
				outline = &face.face->glyph->outline;
			}
		}
	};

	// The field as a glyph of a 32-pixel font gets it: t pixels per shape unit, 1.5 units of margin.
	struct Placement
	{
		double t = 0;
		int width = 0, height = 0;
		Vec2 translate;
	};

	Placement PlaceAt32(const FT_Face face, const FT_Outline& outline)
	{
		FT_BBox box{};
		FT_Outline_Get_CBox(&outline, &box);
		Placement p;
		p.t = 32.0 / (face->units_per_EM / 64.0);
		p.width = int(3 * p.t + double(box.xMax - box.xMin) * p.t / 64 + 0.5);
		p.height = int(3 * p.t + double(box.yMax - box.yMin) * p.t / 64 + 0.5);
		p.translate = Vec2{1.5 - box.xMin / 64.0, 1.5 - box.yMin / 64.0};
		return p;
	}

	DistanceBitmap Generate(const FT_Outline& outline, const Placement& p, DistanceShape* shapeOut = nullptr)
	{
		DistanceShape shape;
		EXPECT_TRUE(ShapeFromOutline(outline, shape));
		shape.normalize();
		ColorEdgesSimple(shape, AngleThreshold, 0);
		DistanceBitmap bitmap{p.width, p.height};
		GenerateMultiDistanceField(bitmap, shape, Range, Vec2{p.t, p.t}, p.translate, 1.00000001);
		if (shapeOut)
		{
			*shapeOut = shape;
		}
		return bitmap;
	}

	// Coverage (0..1) of every texel, bottom row first, from FreeType's raster of the outline at 16 times the
	// texel resolution.
	std::vector<double> Coverage(FT_Library library, const FT_Outline& source, const Placement& p)
	{
		FT_Outline outline{};
		EXPECT_EQ(FT_Outline_New(library, source.n_points, source.n_contours, &outline), 0);
		EXPECT_EQ(FT_Outline_Copy(&source, &outline), 0);
		const double k = p.t * Supersampling;
		const FT_Matrix matrix{FT_Fixed(k * 65536.0), 0, 0, FT_Fixed(k * 65536.0)};
		// A font unit is 1/64 of a shape unit, and 26.6 pixels are 1/64 of a pixel: font units times k.
		FT_Outline_Transform(&outline, &matrix);
		FT_Outline_Translate(&outline, FT_Pos(std::lround(p.translate.x * k * 64)), FT_Pos(std::lround(p.translate.y * k * 64)));
		const int w = p.width * Supersampling, h = p.height * Supersampling;
		std::vector<uint8_t> pixels(size_t(w) * size_t(h), 0);
		FT_Bitmap bitmap{};
		bitmap.rows = unsigned(h);
		bitmap.width = unsigned(w);
		bitmap.pitch = w;
		bitmap.buffer = pixels.data();
		bitmap.num_grays = 256;
		bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
		EXPECT_EQ(FT_Outline_Get_Bitmap(library, &outline, &bitmap), 0);
		FT_Outline_Done(library, &outline);
		std::vector<double> coverage(size_t(p.width) * size_t(p.height), 0.0);
		for (int row = 0; row < h; ++row)
		{
			const int y = (h - 1 - row) / Supersampling;
			for (int x = 0; x < w; ++x)
			{
				coverage[size_t(y) * size_t(p.width) + size_t(x / Supersampling)] +=
				    pixels[size_t(row) * size_t(w) + size_t(x)] / (255.0 * Supersampling * Supersampling);
			}
		}
		return coverage;
	}

	struct Flattened
	{
		std::vector<std::pair<Vec2, Vec2>> segments;
		std::vector<Vec2> corners;
	};

	// The shape as many short segments, with the vertices where it turns sharply.
	Flattened Flatten(const DistanceShape& shape)
	{
		Flattened f;
		const double crossThreshold = std::sin(AngleThreshold);
		for (const ShapeContour& contour : shape.contours)
		{
			for (size_t i = 0; i < contour.edges.size(); ++i)
			{
				const ShapeEdge& edge = contour.edges[i];
				const ShapeEdge& before = contour.edges[(i + contour.edges.size() - 1) % contour.edges.size()];
				const Vec2 in = before.direction(1.0).normalized(), out = edge.direction(0.0).normalized();
				if (in.dot(out) <= 0 || std::abs(in.cross(out)) > crossThreshold)
				{
					f.corners.push_back(edge.p[0]);
				}
				constexpr int Pieces = 200;
				for (int k = 0; k < Pieces; ++k)
				{
					f.segments.emplace_back(edge.point(double(k) / Pieces), edge.point(double(k + 1) / Pieces));
				}
			}
		}
		return f;
	}

	// Distance to the flattened outline and the nearest point on it.
	std::pair<double, Vec2> Nearest(const Flattened& f, const Vec2 p)
	{
		double best = 1e300;
		Vec2 at;
		for (const auto& [a, b] : f.segments)
		{
			const Vec2 ab = b - a;
			const double l = ab.lengthSq();
			const double t = l > 0 ? std::clamp((p - a).dot(ab) / l, 0.0, 1.0) : 0.0;
			const Vec2 q = a + ab * t;
			if (const double d = (p - q).length(); d < best)
			{
				best = d;
				at = q;
			}
		}
		return {best, at};
	}

	const GlyphCase Glyphs[] = {
	    {"mplus/mplus-1p-regular.ttf", U'A'},          {"mplus/mplus-1p-regular.ttf", U'o'},
	    {"mplus/mplus-1p-regular.ttf", U'あ'},         {"mplus/mplus-1p-regular.ttf", U'漢'},
	    {"fontawesome/fontawesome-solid.otf", 0xF111}, {"noto/NotoEmoji-Regular.ttf", 0x1F600},
	};

	// Runs the check on the outline of every glyph of the table, with the engine's font files in place.
	template <class Check> void ForEachGlyph(Check&& check)
	{
		test::FontEngine engine;
		for (const GlyphCase& c : Glyphs)
		{
			SCOPED_TRACE(std::string{c.font} + " U+" + std::to_string(uint32_t(c.codePoint)));
			LoadedGlyph glyph{c};
			ASSERT_NE(glyph.outline, nullptr);
			check(c, glyph);
		}
	}
} // namespace

TEST(DistanceField, FieldsMatchAHighResolutionRasterOfTheOutline)
{
	ForEachGlyph([](const GlyphCase&, LoadedGlyph& glyph) {
		const Placement p = PlaceAt32(glyph.face.face, *glyph.outline);
		DistanceShape shape;
		const DistanceBitmap field = Generate(*glyph.outline, p, &shape);
		ASSERT_EQ(field.width, p.width);
		ASSERT_EQ(field.height, p.height);
		const std::vector<double> coverage = Coverage(glyph.face.library, *glyph.outline, p);
		const Flattened flat = Flatten(shape);

		int ink = 0, coverageMismatches = 0, wrongSigns = 0, farOff = 0, compared = 0;
		std::string where;
		for (int y = 0; y < p.height; ++y)
		{
			for (int x = 0; x < p.width; ++x)
			{
				const float* texel = field(x, y);
				const double median = Median(texel[0], texel[1], texel[2]);
				const double cover = coverage[size_t(y) * size_t(p.width) + size_t(x)];
				ink += (cover >= 0.5);
				coverageMismatches += ((median >= 0.5) != (cover >= 0.5));

				const Vec2 point{(x + 0.5) / p.t - p.translate.x, (y + 0.5) / p.t - p.translate.y};
				const auto [distance, at] = Nearest(flat, point);
				const double pixels = distance * p.t;
				// A texel a pixel or more from the outline is wholly inside or outside.
				if (pixels >= 1.0 && (cover > 0.5) != (median > 0.5))
				{
					++wrongSigns;
					where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
				}
				bool atCorner = false;
				for (const Vec2& corner : flat.corners)
				{
					atCorner |= (corner - at).length() < 1e-3;
				}
				const bool whole = cover < 1e-9 || cover > 1 - 1e-9;
				if (distance < Range / 2 && !atCorner && whole)
				{
					++compared;
					const double truth = (cover > 0.5) ? distance : -distance;
					const double decoded = (median - 0.5) * Range;
					farOff += (std::abs(decoded - truth) > 0.1 * Range);
				}
			}
		}
		EXPECT_GT(ink, 20);
		EXPECT_EQ(wrongSigns, 0) << where;
		EXPECT_GT(compared, 50);
		EXPECT_EQ(farOff, 0) << "of " << compared;
		EXPECT_LE(coverageMismatches, ink / 50) << "of " << ink << " ink texels";

		// Two runs give the same field.
		const DistanceBitmap again = Generate(*glyph.outline, p);
		EXPECT_EQ(field.texels, again.texels);
	});
}

TEST(DistanceField, EdgesCarryTwoOrThreeChannelsAndCornersChangeColour)
{
	ForEachGlyph([](const GlyphCase& c, LoadedGlyph& glyph) {
		DistanceShape shape;
		ASSERT_TRUE(ShapeFromOutline(*glyph.outline, shape));
		shape.normalize();
		ColorEdgesSimple(shape, AngleThreshold, 0);
		int corners = 0;
		for (const ShapeContour& contour : shape.contours)
		{
			ASSERT_GE(contour.edges.size(), 3u);
			for (size_t i = 0; i < contour.edges.size(); ++i)
			{
				const ShapeEdge& edge = contour.edges[i];
				const ShapeEdge& before = contour.edges[(i + contour.edges.size() - 1) % contour.edges.size()];
				EXPECT_GE(std::popcount(unsigned(edge.color)), 2);
				const Vec2 in = before.direction(1.0).normalized(), out = edge.direction(0.0).normalized();
				if (in.dot(out) <= 0 || std::abs(in.cross(out)) > std::sin(AngleThreshold))
				{
					++corners;
					EXPECT_NE(before.color, edge.color) << "corner at " << edge.p[0].x << ", " << edge.p[0].y;
					EXPECT_NE(unsigned(before.color) & unsigned(edge.color), 0u);
				}
			}
		}
		// The circle and the 'o' have none.
		if (c.codePoint == 0xF111 || c.codePoint == U'o')
		{
			EXPECT_EQ(corners, 0);
		}
		else
		{
			EXPECT_GT(corners, 0);
		}
	});
}

TEST(DistanceField, ShapesOfEitherWindingGiveTheSameField)
{
	// A square with a square hole, wound both ways; the fill rule, not the direction, says what is inside.
	const auto square = [](const double x0, const double y0, const double x1, const double y1, const bool clockwise) {
		ShapeContour c;
		const Vec2 a{x0, y0}, b{x1, y0}, cc{x1, y1}, d{x0, y1};
		c.edges = clockwise ? std::vector{ShapeEdge::Line(a, d), ShapeEdge::Line(d, cc), ShapeEdge::Line(cc, b), ShapeEdge::Line(b, a)}
		                    : std::vector{ShapeEdge::Line(a, b), ShapeEdge::Line(b, cc), ShapeEdge::Line(cc, d), ShapeEdge::Line(d, a)};
		return c;
	};
	DistanceBitmap fields[2];
	for (const bool clockwise : {false, true})
	{
		DistanceShape shape;
		shape.contours = {square(0, 0, 10, 10, clockwise), square(3, 3, 7, 7, !clockwise)};
		shape.normalize();
		ColorEdgesSimple(shape, AngleThreshold, 0);
		DistanceBitmap& field = fields[clockwise];
		field = DistanceBitmap{24, 24};
		GenerateMultiDistanceField(field, shape, Range, Vec2{2, 2}, Vec2{1, 1}, 1.00000001);
		const auto medianAt = [&](const double sx, const double sy) {
			const float* t = field(int((sx + 1) * 2), int((sy + 1) * 2));
			return Median(t[0], t[1], t[2]);
		};
		EXPECT_GT(medianAt(1.5, 5), 0.5) << "in the ring";
		EXPECT_LT(medianAt(5, 5), 0.5) << "in the hole";
		EXPECT_LT(medianAt(10.8, 5), 0.5) << "outside";
		// Half a unit inside the ring's outer edge: 0.5 + 0.5 / range.
		EXPECT_NEAR(medianAt(0.25, 5), 0.5 + 0.25 / Range, 0.01);
	}
	// Reversed contours are coloured from another end, so the channels differ but not their medians.
	for (int y = 0; y < 24; ++y)
	{
		for (int x = 0; x < 24; ++x)
		{
			const float* a = fields[0](x, y);
			const float* b = fields[1](x, y);
			EXPECT_NEAR(Median(a[0], a[1], a[2]), Median(b[0], b[1], b[2]), 1e-6) << x << ", " << y;
		}
	}
	// The same shape by the even-odd rule.
	EXPECT_TRUE(IsInsideShape(DistanceShape{{square(0, 0, 10, 10, false), square(3, 3, 7, 7, false)}, true}, Vec2{1, 1}));
	EXPECT_FALSE(IsInsideShape(DistanceShape{{square(0, 0, 10, 10, false), square(3, 3, 7, 7, false)}, true}, Vec2{5, 5}));
	EXPECT_TRUE(IsInsideShape(DistanceShape{{square(0, 0, 10, 10, false), square(3, 3, 7, 7, false)}, false}, Vec2{5, 5}));
}

TEST(DistanceField, DegenerateInputGivesNoField)
{
	DistanceShape empty;
	empty.normalize();
	ShapeBounds box;
	empty.bounds(box);
	EXPECT_EQ(box.right - box.left, 0.0);
	DistanceBitmap field{4, 4};
	GenerateMultiDistanceField(field, empty, Range, Vec2{1, 1}, Vec2{0, 0}, 1.0);
	for (const float v : field.texels)
	{
		EXPECT_LT(v, 0.5f) << "nothing is inside an empty shape";
	}
	DistanceBitmap none;
	GenerateMultiDistanceField(none, empty, Range, Vec2{1, 1}, Vec2{0, 0}, 1.0);
	EXPECT_TRUE(none.texels.empty());
	// A one-edge contour is split so that it can carry three colours.
	DistanceShape loop;
	loop.contours.push_back(ShapeContour{{ShapeEdge::Cubic(Vec2{0, 0}, Vec2{10, 10}, Vec2{-10, 10}, Vec2{0, 0})}});
	loop.normalize();
	ASSERT_EQ(loop.contours[0].edges.size(), 3u);
	EXPECT_EQ(loop.contours[0].edges[2].p[3], (Vec2{0, 0}));
}
