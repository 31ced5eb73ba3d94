#pragma once
#include "Vertex2D.hpp"
#include "foundation/Array.hpp"

namespace orb
{
	class Texture;

	// Caller-built geometry drawn in one call; indices are three per triangle, relative to the first vertex.
	struct MeshBuffer2D
	{
		Array<Vertex2D> vertices;
		Array<uint16> indices;

		MeshBuffer2D() = default;
		// Both arrays zero-filled; impossible sizes raise the array's length error.
		MeshBuffer2D(size_t vertexCount, size_t indexCount)
		    : vertices(vertexCount, Vertex2D{}), indices(indexCount, uint16{0})
		{
		}

		// Draws every triangle with the texture. One draw holds at most 65535 indices; beyond that only the
		// first 65535 are drawn.
		void draw(const Texture& texture) const;
	};
} // namespace orb
