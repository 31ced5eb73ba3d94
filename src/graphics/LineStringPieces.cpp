#include "LineStringPieces.hpp"
#include <algorithm>
#include <cmath>
#include <limits>
#include "IOrbakRenderer2D.hpp"
#include "LineStringPath.hpp"

namespace orb::detail
{
	namespace
	{
		using LinePath::DistanceSq;

		constexpr float Pi = 3.1415927f;

		[[nodiscard]] Float2 ToFloat2(const Vec2 p) noexcept
		{
			return {static_cast<float>(p.x), static_cast<float>(p.y)};
		}

		[[nodiscard]] Vec2 ToVec2(const Float2 p) noexcept
		{
			return {p.x, p.y};
		}

		// One point of the path that the pieces are cut from: the caller's point (or a point made here), as the
		// builder will read it, and whether the whole string's stroke splits its turn.
		struct Node
		{
			Vec2 point;
			Float2 at;
			bool kept = true;
			bool sharp = false;
		};

		struct Request
		{
			uint64 vertices, indices;
		};

		[[nodiscard]] bool Fits(const Request r, const uint32 maxRequest) noexcept
		{
			return r.vertices <= maxRequest && r.indices <= maxRequest;
		}

		// The kept points of the whole string, as the builder would keep them in one call.
		Array<Node> KeptNodes(const Vec2* points, const uint64 count, const float threshold, const bool ring)
		{
			Array<Node> kept;
			LinePath::FilterPoints(points, count, threshold,
			                       [&](const uint64 i, const Float2 p) {
				                       kept.push_back({points[i], p});
			                       });
			if (ring && kept.size() >= 2 && DistanceSq(kept.back().at, kept.front().at) <= threshold)
			{
				kept.pop_back();
			}
			return kept;
		}

		// Marks the turns that the builder splits; returns how many there are.
		uint64 MarkSharpTurns(Array<Node>& kept, const bool ring, const float threshold)
		{
			const uint64 m = kept.size();
			uint64 sharp = 0;
			for (uint64 j = ring ? 0 : 1; j < (ring ? m : m - 1); ++j)
			{
				Float2 extra;
				kept[j].sharp = LinePath::SplitPoint(kept[(j + m - 1) % m].at, kept[j].at, kept[(j + 1) % m].at,
				                                     threshold, false, extra);
				sharp += kept[j].sharp ? 1 : 0;
			}
			return sharp;
		}

		// How far the miter pair at C reaches along its segments, as the builder places it.
		[[nodiscard]] float MiterReach(const Float2 P, const Float2 C, const Float2 N, const float half) noexcept
		{
			const Float2 d1 = SafeNormalize(C - P);
			const Float2 d2 = SafeNormalize(N - C);
			const Float2 m = LinePath::Perp(SafeNormalize(d1 + d2));
			const float reach = std::abs(half / LinePath::Perp(d1).dot(m) * m.dot(d2));
			return std::isfinite(reach) ? reach : std::numeric_limits<float>::infinity();
		}

		// The middle of the segment from path[b] to path[b + 1], when a piece can end there and the next begin
		// there: both halves survive the builder's filter, and neither end's miter reaches the middle, so that
		// the segment's quad is cut in two across its width.
		[[nodiscard]] Optional<Vec2> Midpoint(const Array<Node>& path, const uint64 b, const float threshold,
		                                      const float half)
		{
			const Node& a = path[b];
			const Node& c = path[b + 1];
			if (!a.kept || !c.kept)
			{
				return none;
			}
			const Vec2 mid{(a.point.x + c.point.x) * 0.5, (a.point.y + c.point.y) * 0.5};
			const Float2 m = ToFloat2(mid);
			if (!(DistanceSq(m, a.at) >= threshold && DistanceSq(c.at, m) >= threshold && m != a.at && m != c.at))
			{
				return none;
			}
			const float room = std::sqrt(DistanceSq(a.at, c.at)) * 0.5f - 0.05f;
			const float reachA = (b > 0) ? MiterReach(path[b - 1].at, a.at, c.at, half) : 0.0f;
			const float reachC = (b + 2 < path.size()) ? MiterReach(a.at, c.at, path[b + 2].at, half) : 0.0f;
			if (!(reachA < room && reachC < room))
			{
				return none;
			}
			return mid;
		}

		// Cuts the path into pieces of at most `limit` points. A piece ends in the middle of a segment, preferably
		// after a turn that is not split (so the piece's last segment runs exactly along the whole one); without
		// such a segment in reach it ends on a point, where the join is then left open.
		template <class Draw>
		void CutPath(const Array<Node>& path, const uint64 limit, const float threshold, const float half, Draw&& draw)
		{
			const uint64 n = path.size();
			Array<Vec2> piece;
			uint64 t = 0;
			for (;;)
			{
				if (piece.size() + (n - t) <= limit)
				{
					for (; t < n; ++t)
					{
						piece.push_back(path[t].point);
					}
					draw(piece);
					return;
				}
				const uint64 last = std::min(t + (limit - piece.size() - 2), n - 2);
				const uint64 lowerHalf = last - (last - t) / 2;
				Optional<uint64> chosen;
				Optional<Vec2> chosenMid;
				for (uint64 b = last + 1; b-- > t;)
				{
					if (chosen && b < lowerHalf)
					{
						break;
					}
					const Optional<Vec2> mid = Midpoint(path, b, threshold, half);
					if (!mid || (chosen && path[b].sharp))
					{
						continue;
					}
					chosen = b;
					chosenMid = mid;
					if (!path[b].sharp)
					{
						break;
					}
				}
				const uint64 b = chosen.value_or(last);
				for (; t <= b; ++t)
				{
					piece.push_back(path[t].point);
				}
				if (chosenMid)
				{
					piece.push_back(*chosenMid);
				}
				draw(piece);
				const Vec2 start = piece.back();
				piece.clear();
				piece.push_back(start);
			}
		}

		// The open or closed stroke with mitred joins, drawn as open pieces without caps; square caps become
		// end points moved out by half the thickness, round caps the renderer's two half discs.
		void DrawStrip(IOrbakRenderer2D& renderer, const LineStyle& style, const Vec2* points, const uint64 count,
		               Array<Node>& kept, const bool ring, const Optional<Float2>& offset, const float thickness,
		               const bool keepSharpCorners, const Float4& color, const float threshold, const uint64 limit)
		{
			constexpr LineStyle Plain{LineStyleParameters{0.0, false, false, false, false}};
			const auto draw = [&](const Array<Vec2>& piece)
			{
				renderer.addLineString(Plain, piece.data(), static_cast<uint16>(piece.size()), offset, thickness,
				                       keepSharpCorners, color, false);
			};
			const uint64 m = kept.size();
			const float half = thickness * 0.5f;
			if (!ring)
			{
				// The end segments as the builder's refined list has them: the last one starts at the extra point of
				// a split turn before the end.
				const LinePath::SegmentFrame first = LinePath::Frame(kept[0].at, kept[1].at, half);
				Float2 beforeLast = kept[m - 2].at;
				Float2 extra;
				if (m >= 3 && kept[m - 2].sharp &&
				    LinePath::SplitPoint(kept[m - 3].at, kept[m - 2].at, kept[m - 1].at, threshold, false, extra))
				{
					beforeLast = extra;
				}
				const LinePath::SegmentFrame last = LinePath::Frame(beforeLast, kept[m - 1].at, half);
				if (style.hasCap && !style.isRound)
				{
					const Float2 start = kept[0].at - first.e;
					const Float2 end = kept[m - 1].at + last.e;
					kept[0] = {ToVec2(start), start, false, false};
					kept[m - 1] = {ToVec2(end), end, false, false};
				}
				CutPath(kept, limit, threshold, half, draw);
				if (style.hasCap && style.isRound)
				{
					const Float2 shift = offset ? *offset : Float2{0.0f, 0.0f};
					renderer.addCirclePie(ToFloat2(points[0]) + shift, half, std::atan2(-first.e.y, -first.e.x), Pi,
					                      color);
					renderer.addCirclePie(ToFloat2(points[count - 1]) + shift, half, std::atan2(last.e.y, last.e.x), Pi,
					                      color);
				}
				return;
			}

			// A ring opens in the middle of one of its segments and closes there again.
			Array<Node> four(4);
			const auto around = [&](const uint64 j) -> const Array<Node>&
			{
				for (uint64 i = 0; i < 4; ++i)
				{
					four[i] = kept[(j + m - 1 + i) % m];
				}
				return four;
			};
			Optional<uint64> open;
			Optional<Vec2> openAt;
			for (uint64 j = m; j-- > 0;)
			{
				const Optional<Vec2> mid = Midpoint(around(j), 1, threshold, half);
				if (mid && (!open || !kept[j].sharp))
				{
					open = j;
					openAt = mid;
					if (!kept[j].sharp)
					{
						break;
					}
				}
			}
			Array<Node> path;
			path.reserve(m + 2);
			if (open)
			{
				const Node cut{*openAt, ToFloat2(*openAt), false, false};
				path.push_back(cut);
				for (uint64 i = 1; i <= m; ++i)
				{
					path.push_back(kept[(*open + i) % m]);
				}
				path.push_back(cut);
			}
			else
			{
				path = kept;
				path.push_back(kept[0]);
			}
			CutPath(path, limit, threshold, half, draw);
		}

		// Dotted strings: every segment is its own quad, so pieces meet on a point; each piece's dot offset
		// continues the pattern where the previous piece left it, and aligned round dots, which round the pattern
		// at every segment's ends, go on in the phase of a string's later segments.
		void DrawDotted(IOrbakRenderer2D& renderer, const LineStyle& style, const Array<Node>& kept, const bool ring,
		                const Optional<Float2>& offset, const float thickness, const Float4& color, const uint64 limit)
		{
			Array<Node> list = kept;
			if (ring)
			{
				list.push_back(kept[0]);
			}
			const bool square = !style.isRound;
			const float dotOffset = static_cast<float>(style.dotOffset);
			// The texture coordinate the builder starts from, and the period of the dot pattern in it.
			double u0 = 0.0;
			if (square)
			{
				const float phase = dotOffset / 3.0f / thickness;
				u0 = (1.0f - (phase - std::floor(phase))) * 3.0f;
			}
			else
			{
				const double phase = static_cast<double>(dotOffset) * 0.5 / thickness;
				u0 = static_cast<float>(2.0 * (1.0 - (phase - std::floor(phase))));
			}
			const double period = square ? 3.0 : 2.0;
			const float half = thickness * 0.5f;

			Array<Vec2> piece;
			LineStyle pieceStyle = style;
			// Along the builder's vertex pairs, in thicknesses, up to the end of the last segment drawn.
			double travelled = 0.0;
			Float2 previousEnd{};
			const auto segmentStart = [&](const uint64 j)
			{
				const LinePath::SegmentFrame f = LinePath::Frame(list[j].at, list[j + 1].at, half);
				return list[j].at + f.n - f.e;
			};
			const uint64 k = list.size();
			for (uint64 a = 0; a + 1 < k;)
			{
				const uint64 b = std::min(a + limit - 1, k - 1);
				piece.clear();
				for (uint64 i = a; i <= b; ++i)
				{
					piece.push_back(list[i].point);
				}
				if (a > 0 && !(style.isRound && style.hasAlignedDot))
				{
					const double gap = std::sqrt(DistanceSq(previousEnd, segmentStart(a))) / thickness;
					pieceStyle.dotOffset = -static_cast<double>(thickness) * std::fmod(travelled + gap + u0, period);
				}
				renderer.addDottedLineStringPiece(pieceStyle, piece.data(), static_cast<uint16>(piece.size()), offset,
				                                  thickness, color, a > 0);
				// Each segment's quad runs from half a thickness before its start to half a thickness past its
				// end; the pattern also advances over the step from one quad's end to the next one's start.
				for (uint64 j = a; j < b; ++j)
				{
					const Float2 start = segmentStart(j);
					const LinePath::SegmentFrame f = LinePath::Frame(list[j].at, list[j + 1].at, half);
					const Float2 end = list[j + 1].at + f.n + f.e;
					if (j > 0)
					{
						travelled += std::sqrt(DistanceSq(previousEnd, start)) / thickness;
					}
					travelled += std::sqrt(DistanceSq(start, end)) / thickness;
					previousEnd = end;
				}
				a = b;
			}
		}
	} // namespace

	void AddLineString(IOrbakRenderer2D& renderer, const LineStyle& style, const Vec2* points, const uint64 count,
	                   const Optional<Float2>& offset, const float thickness, const bool keepSharpCorners,
	                   const Float4& color, const bool closed, const uint32 maxRequest)
	{
		const auto oneCall = [&]
		{
			renderer.addLineString(style, points, static_cast<uint16>(count), offset, thickness, keepSharpCorners,
			                       color, closed);
		};
		// A point gives at most two to the builder's list, each of those two vertices and six indices.
		if (count * 12 <= maxRequest)
		{
			oneCall();
			return;
		}
		// What the renderer would draw nothing for needs no pieces.
		if (!points || !(thickness > 0.0f) || (!style.hasCap && (style.isRound || style.isDotted)))
		{
			if (count <= Vertex2DBuilder::MaxRequestCount)
			{
				oneCall();
			}
			return;
		}
		const bool dotted = style.isDotted;
		const bool ring = closed && style.hasCap; // without caps the renderer draws the string open
		const float maxScaling = renderer.getMaxScaling();
		const float threshold = 0.01f / maxScaling;
		Array<Node> kept = KeptNodes(points, count, threshold, ring);
		const uint64 m = kept.size();
		if (m < 2)
		{
			return;
		}
		if (dotted)
		{
			const uint64 k = m + (ring ? 1 : 0);
			if (count <= Vertex2DBuilder::MaxRequestCount && Fits({4 * k - 4, 6 * k - 6}, maxRequest))
			{
				oneCall();
				return;
			}
			DrawDotted(renderer, style, kept, ring, offset, thickness, color, std::max<uint64>(2, maxRequest / 6));
			return;
		}
		const uint64 sharp = MarkSharpTurns(kept, ring, threshold);
		const uint64 refined = m + (keepSharpCorners ? 0 : sharp);
		if (keepSharpCorners)
		{
			for (Node& node : kept)
			{
				node.sharp = false;
			}
		}
		if (count <= Vertex2DBuilder::MaxRequestCount &&
		    Fits({2 * refined, ring ? 6 * refined : 6 * refined - 6}, maxRequest))
		{
			oneCall();
			return;
		}
		DrawStrip(renderer, style, points, count, kept, ring, offset, thickness, keepSharpCorners, color, threshold,
		          std::max<uint64>(4, maxRequest / 12));
	}
} // namespace orb::detail
