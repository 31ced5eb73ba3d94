#pragma once
#include <cmath>
#include "Vertex2D.hpp"

namespace orb::detail
{
	struct GrantedBuffer
	{
		Vertex2D* vertices = nullptr;
		uint16* indices = nullptr;
		uint16 baseVertex = 0;

		[[nodiscard]] explicit operator bool() const noexcept { return vertices != nullptr; }
	};

	// Asks for room once. Counts are taken wide: a shape needing more than 65535 vertices or indices cannot be
	// described to the batch and is refused with a Fail log line instead of wrapping around.
	[[nodiscard]] GrantedBuffer RequestBuffer(const BufferRequestCallback& callback, uint64 vertexCount,
	                                          uint64 indexCount);

	// Quad pattern {0, 1, 2, 2, 1, 3} from local vertex `first`, plus the base vertex.
	inline void WriteQuadIndices(uint16* out, const uint32 first, const uint16 baseVertex) noexcept
	{
		const auto v = static_cast<uint16>(first + baseVertex);
		out[0] = v;
		out[1] = static_cast<uint16>(v + 1);
		out[2] = static_cast<uint16>(v + 2);
		out[3] = static_cast<uint16>(v + 2);
		out[4] = static_cast<uint16>(v + 1);
		out[5] = static_cast<uint16>(v + 3);
	}

	inline void SetVertex(Vertex2D& v, const Float2 pos, const Float4& color) noexcept
	{
		v.pos = pos;
		v.color = color;
	}

	inline void SetVertex(Vertex2D& v, const Float2 pos, const Float2 tex, const Float4& color) noexcept
	{
		v.pos = pos;
		v.tex = tex;
		v.color = color;
	}

	// The unit vector of v, or zero for a zero or non-finite length, so degenerate input never yields NaN.
	[[nodiscard]] inline Float2 SafeNormalize(const Float2 v) noexcept
	{
		const float length = std::sqrt(v.x * v.x + v.y * v.y);
		if (length > 0.0f && std::isfinite(length))
		{
			return {v.x / length, v.y / length};
		}
		return {0.0f, 0.0f};
	}

	// int(v) clamped to [lo, hi]; NaN gives lo, so a bad radius never becomes an undefined conversion.
	[[nodiscard]] inline uint16 ClampedCount(const float v, const uint16 lo, const uint16 hi) noexcept
	{
		if (!(v >= static_cast<float>(lo)))
		{
			return lo;
		}
		if (!(v < static_cast<float>(hi)))
		{
			return hi;
		}
		return static_cast<uint16>(static_cast<int32>(v));
	}
} // namespace orb::detail
