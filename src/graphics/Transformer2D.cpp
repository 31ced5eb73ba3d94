/*
 * Implements the scoped transform. The constructor records the 2D renderer's current local or
 * camera matrix, and the cursor's if asked, before replacing it. The destructor writes back only
 * what was recorded. The target decides which pair of matrices is used and whether the new one is
 * multiplied onto the old or replaces it.
 */
#include "Transformer2D.hpp"
#include "Renderer2D.hpp"
#include "window/Cursor.hpp"

namespace orb
{
	namespace
	{
		bool IsCamera(const Transformer2D::Target target) noexcept
		{
			return target == Transformer2D::Target::PushCamera || target == Transformer2D::Target::SetCamera;
		}

		bool IsPush(const Transformer2D::Target target) noexcept
		{
			return target == Transformer2D::Target::PushLocal || target == Transformer2D::Target::PushCamera;
		}

		Mat3x2 GraphicsMatrix(const bool camera)
		{
			return camera ? Renderer2D::GetCameraTransform() : Renderer2D::GetLocalTransform();
		}

		void SetGraphicsMatrix(const bool camera, const Mat3x2& matrix)
		{
			camera ? Renderer2D::SetCameraTransform(matrix) : Renderer2D::SetLocalTransform(matrix);
		}

		Mat3x2 CursorMatrix(const bool camera)
		{
			return camera ? Cursor::GetCameraTransform() : Cursor::GetLocalTransform();
		}

		void SetCursorMatrix(const bool camera, const Mat3x2& matrix)
		{
			camera ? Cursor::SetCameraTransform(matrix) : Cursor::SetLocalTransform(matrix);
		}
	} // namespace

	Transformer2D::Transformer2D(const Mat3x2& transform, const Target target) : Transformer2D{transform, false, target}
	{
	}

	Transformer2D::Transformer2D(const Mat3x2& transform, const bool transformCursor, const Target target)
	    : m_target{target}
	{
		// With transformCursor the same matrix also goes to the cursor; otherwise the cursor
		// matrix is left alone and is never restored.
		apply(transform, transformCursor ? &transform : nullptr);
	}

	Transformer2D::Transformer2D(const Mat3x2& graphics2DTransform, const Mat3x2& cursorTransform, const Target target)
	    : m_target{target}
	{
		apply(graphics2DTransform, &cursorTransform);
	}

	Transformer2D::Transformer2D(Transformer2D&& other) noexcept
	    : m_target{other.m_target}, m_oldGraphics2DMatrix{other.m_oldGraphics2DMatrix}, m_oldCursorMatrix{
	                                                                                        other.m_oldCursorMatrix}
	{
		// Emptying the source's records makes its destructor restore nothing, so the old matrices
		// are written back only once.
		other.m_oldGraphics2DMatrix.reset();
		other.m_oldCursorMatrix.reset();
	}

	Transformer2D::~Transformer2D()
	{
		const bool camera = IsCamera(m_target);
		if (m_oldGraphics2DMatrix)
		{
			SetGraphicsMatrix(camera, *m_oldGraphics2DMatrix);
		}
		if (m_oldCursorMatrix)
		{
			SetCursorMatrix(camera, *m_oldCursorMatrix);
		}
	}

	void Transformer2D::apply(const Mat3x2& graphics2DTransform, const Mat3x2* cursorTransform)
	{
		const bool camera = IsCamera(m_target);
		const bool push = IsPush(m_target);

		const Mat3x2 oldGraphics = GraphicsMatrix(camera);
		// Recorded before setting, so the destructor restores the matrix that was in force before
		// this object.
		m_oldGraphics2DMatrix = oldGraphics;
		// The given matrix applies first: with a push, a translation by (10, 0) under an old scale
		// of 2 moves drawing by 20 pixels.
		SetGraphicsMatrix(camera, push ? graphics2DTransform * oldGraphics : graphics2DTransform);

		if (cursorTransform)
		{
			const Mat3x2 oldCursor = CursorMatrix(camera);
			m_oldCursorMatrix = oldCursor;
			SetCursorMatrix(camera, push ? *cursorTransform * oldCursor : *cursorTransform);
		}
	}
} // namespace orb
