#pragma once
#include <type_traits>
#include "foundation/Types.hpp"

namespace orb
{
	// The rectangle form the 2D renderer takes; shapes pass (x, y, x + w, y + h).
	struct FloatRect
	{
		float left, top, right, bottom;

		FloatRect() = default;
		template <class L, class T, class R, class B>
		requires std::is_arithmetic_v<L> && std::is_arithmetic_v<T> && std::is_arithmetic_v<R> &&
		    std::is_arithmetic_v<B>
		constexpr FloatRect(L l, T t, R r, B b) noexcept
		    : left{static_cast<float>(l)}, top{static_cast<float>(t)}, right{static_cast<float>(r)},
		      bottom{static_cast<float>(b)}
		{
		}

		[[nodiscard]] friend constexpr bool operator==(const FloatRect& a, const FloatRect& b) noexcept
		{
			return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
		}
	};
} // namespace orb
