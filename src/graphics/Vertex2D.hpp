#pragma once
#include <tuple>
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	// The vertex of all 2D geometry; the input layout reads pos at 0, tex at 8 and color at 16.
	struct Vertex2D
	{
		Float2 pos;
		Float2 tex;
		Float4 color;
	};
	static_assert(sizeof(Vertex2D) == 32);

	// Asks the sprite batch for room for one shape: (vertex count, index count) -> (vertices, indices, base
	// vertex). A null vertex pointer means the request was refused.
	// A plain function pointer and a context: copying it per shape costs nothing and never allocates.
	class BufferRequestCallback
	{
	public:
		using Result = std::tuple<Vertex2D*, uint16*, uint16>;
		using Function = Result (*)(void* context, uint16 vertexCount, uint16 indexCount);

		constexpr BufferRequestCallback() noexcept = default;
		constexpr BufferRequestCallback(Function function, void* context) noexcept
		    : m_function{function}, m_context{context}
		{
		}

		// Binds any object with an operator()(uint16, uint16) returning Result; the object must outlive the copies.
		template <class Target> [[nodiscard]] static BufferRequestCallback Bind(Target& target) noexcept
		{
			return {[](void* context, uint16 vertexCount, uint16 indexCount) -> Result
			        { return (*static_cast<Target*>(context))(vertexCount, indexCount); },
			        &target};
		}

		Result operator()(uint16 vertexCount, uint16 indexCount) const
		{
			return m_function ? m_function(m_context, vertexCount, indexCount) : Result{nullptr, nullptr, 0};
		}

		[[nodiscard]] explicit operator bool() const noexcept { return m_function != nullptr; }

	private:
		Function m_function = nullptr;
		void* m_context = nullptr;
	};
} // namespace orb
