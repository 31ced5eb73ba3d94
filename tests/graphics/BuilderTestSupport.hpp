/*
 * Test helpers for code that fills vertex and index buffers through a BufferRequestCallback.
 * FakeBatch serves as that callback: each request refills both vectors with sentinels, sized to
 * the request plus a guard zone, and hands out their memory unless refused. Afterwards tests read
 * the output through v and writtenIndices and check it with guardIntact, anyNaN and
 * indicesInRange. Only the latest request's buffers and counts are kept.
 */
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "graphics/Vertex2D.hpp"

namespace orb::test
{
	// Stands in for the sprite batch: grants exactly the requested room (followed by a guard zone), remembers
	// the request and can refuse. Every slot starts with a sentinel so untouched memory and overruns show.
	struct FakeBatch
	{
		static constexpr uint32 Guard = 16;
		static constexpr float SentinelTex = -12345.0f;
		static constexpr uint16 SentinelIndex = 0xBEEF;

		std::vector<Vertex2D> vertices;
		std::vector<uint16> indices;
		uint16 baseVertex = 0;
		bool refuse = false;
		int requests = 0;
		uint16 requestedVertices = 0;
		uint16 requestedIndices = 0;

		explicit FakeBatch(uint16 base = 0) : baseVertex{base} {}

		BufferRequestCallback::Result operator()(uint16 vertexCount, uint16 indexCount)
		{
			++requests;
			requestedVertices = vertexCount;
			requestedIndices = indexCount;
			// guardIntact later checks only pos.x and tex.x of each guard vertex against this
			// sentinel.
			vertices.assign(vertexCount + Guard, Vertex2D{{SentinelTex, SentinelTex}, {SentinelTex, SentinelTex}, {}});
			indices.assign(indexCount + Guard, SentinelIndex);
			// Buffers and counts are still updated when refusing, so a test can see what was asked
			// for.
			if (refuse)
			{
				return {nullptr, nullptr, 0};
			}
			return {vertices.data(), indices.data(), baseVertex};
		}

		BufferRequestCallback callback() { return BufferRequestCallback::Bind(*this); }

		// The granted vertices (without the guard zone).
		[[nodiscard]] const Vertex2D& v(uint32 i) const { return vertices.at(i); }
		[[nodiscard]] std::vector<uint16> writtenIndices() const
		{
			// Only the first requestedIndices entries; a request for 6 indices yields 6 values,
			// never guard slots.
			return {indices.begin(), indices.begin() + requestedIndices};
		}

		[[nodiscard]] bool guardIntact() const
		{
			for (uint32 i = requestedVertices; i < vertices.size(); ++i)
			{
				if (vertices[i].pos.x != SentinelTex || vertices[i].tex.x != SentinelTex)
				{
					return false;
				}
			}
			for (uint32 i = requestedIndices; i < indices.size(); ++i)
			{
				if (indices[i] != SentinelIndex)
				{
					return false;
				}
			}
			return true;
		}

		[[nodiscard]] bool anyNaN() const
		{
			for (uint32 i = 0; i < requestedVertices; ++i)
			{
				const Vertex2D& x = vertices[i];
				if (std::isnan(x.pos.x) || std::isnan(x.pos.y) || std::isnan(x.tex.x) || std::isnan(x.tex.y))
				{
					return true;
				}
			}
			return false;
		}

		// Every index lies inside the granted vertices.
		[[nodiscard]] bool indicesInRange() const
		{
			for (uint32 i = 0; i < requestedIndices; ++i)
			{
				// Valid range is [baseVertex, baseVertex + requestedVertices); with base 4 and 4
				// vertices, 4 to 7 pass. The sum is computed as int, so it cannot wrap at uint16.
				if (indices[i] < baseVertex || indices[i] >= baseVertex + requestedVertices)
				{
					return false;
				}
			}
			return true;
		}
	};

	inline void ExpectPos(const Vertex2D& v, float x, float y, float tolerance = 0.0f)
	{
		// A zero tolerance means exact float equality.
		if (tolerance == 0.0f)
		{
			EXPECT_EQ(v.pos.x, x);
			EXPECT_EQ(v.pos.y, y);
		}
		else
		{
			EXPECT_NEAR(v.pos.x, x, tolerance);
			EXPECT_NEAR(v.pos.y, y, tolerance);
		}
	}

	inline void ExpectTex(const Vertex2D& v, float u, float w, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(v.tex.x, u, tolerance);
		EXPECT_NEAR(v.tex.y, w, tolerance);
	}

	inline constexpr Float4 Red{1, 0, 0, 1};
	inline constexpr Float4 Green{0, 1, 0, 1};
	inline constexpr Float4 Blue{0, 0, 1, 1};
	inline constexpr Float4 White{1, 1, 1, 1};
} // namespace orb::test
