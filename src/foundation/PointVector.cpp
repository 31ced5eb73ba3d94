/*
 * Supplies the members that need RectF's full definition, clamp and clamped, and the text form of
 * each point and vector alias, made by passing its components in order to detail::AppendTuple. It
 * also holds the explicit instantiations that pair with the header's extern template declarations,
 * so clamp links only for Vector2D<float> and Vector2D<double>.
 */
#include "PointVector.hpp"
#include "FormatTuple.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	// Each axis is clamped on its own to the closed range [x, x + w] by [y, y + h]; e.g. rect (0,
	// 0, 10, 5) takes (12, -3) to (10, 0).
	template <class T> Vector2D<T>& Vector2D<T>::clamp(const RectF& rect) noexcept
	{
		// The float form compares against bounds narrowed to float.
		const T left = static_cast<T>(rect.x), right = static_cast<T>(rect.x + rect.w);
		const T top = static_cast<T>(rect.y), bottom = static_cast<T>(rect.y + rect.h);
		if (x < left)
			x = left;
		else if (right < x)
			x = right;
		if (y < top)
			y = top;
		else if (bottom < y)
			y = bottom;
		return *this;
	}

	template <class T> Vector2D<T> Vector2D<T>::clamped(const RectF& rect) const noexcept
	{
		// Clamps a copy, so the vector it is called on is left as it was.
		return Vector2D{*this}.clamp(rect);
	}

	void AppendFormatted(FormatBuffer& buffer, const Point& value)
	{
		detail::AppendTuple(buffer, value.x, value.y);
	}
	void AppendFormatted(FormatBuffer& buffer, const Float2& value)
	{
		detail::AppendTuple(buffer, value.x, value.y);
	}
	void AppendFormatted(FormatBuffer& buffer, const Vec2& value)
	{
		detail::AppendTuple(buffer, value.x, value.y);
	}
	void AppendFormatted(FormatBuffer& buffer, const Vec3& value)
	{
		detail::AppendTuple(buffer, value.x, value.y, value.z);
	}
	void AppendFormatted(FormatBuffer& buffer, const Vec4& value)
	{
		detail::AppendTuple(buffer, value.x, value.y, value.z, value.w);
	}
	void AppendFormatted(FormatBuffer& buffer, const Float4& value)
	{
		detail::AppendTuple(buffer, value.x, value.y, value.z, value.w);
	}

	// One explicit instantiation for each extern template declaration in the header.
	template struct Vector2D<float>;
	template struct Vector2D<double>;
	template struct Vector3D<double>;
	template struct Vector4D<double>;
	template struct Vector4D<float>;
} // namespace orb
