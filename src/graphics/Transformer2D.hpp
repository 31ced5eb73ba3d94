#pragma once
// Changes the 2D renderer's local or camera transform for the lifetime of the object, optionally also the
// cursor's matching transform so that mouse tests follow the drawing; the destructor puts back exactly the
// matrices it replaced.
#include "foundation/Mat3x2.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Types.hpp"
#include "foundation/Uncopyable.hpp"

namespace orb
{
	class Transformer2D : Uncopyable
	{
	public:
		// Push targets multiply the given matrix with the current one (the given one applies first); set targets
		// replace it.
		enum class Target : int32
		{
			PushLocal = 0,
			PushCamera = 1,
			SetLocal = 2,
			SetCamera = 3,
		};

		// Changes nothing and restores nothing.
		Transformer2D() noexcept : m_target{Target::PushLocal} {}
		Transformer2D(const Mat3x2& transform, Target target);
		explicit Transformer2D(const Mat3x2& transform, bool transformCursor = false,
		                       Target target = Target::PushLocal);
		Transformer2D(const Mat3x2& graphics2DTransform, const Mat3x2& cursorTransform,
		              Target target = Target::PushLocal);
		// The moved-from object restores nothing.
		Transformer2D(Transformer2D&& other) noexcept;
		Transformer2D& operator=(Transformer2D&&) = delete;
		~Transformer2D();

	private:
		void apply(const Mat3x2& graphics2DTransform, const Mat3x2* cursorTransform);

		Target m_target;
		Optional<Mat3x2> m_oldGraphics2DMatrix;
		Optional<Mat3x2> m_oldCursorMatrix;
	};
} // namespace orb
