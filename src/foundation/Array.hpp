#pragma once
#include <vector>
#include "Types.hpp"

namespace orb
{
	// The engine's growable contiguous array.
	template <class Type, class Allocator = std::allocator<Type>>
	class Array : public std::vector<Type, Allocator>
	{
	public:
		using Base = std::vector<Type, Allocator>;
		using Base::Base;

		Array() = default;
		Array(const Base& other) : Base(other) {}
		Array(Base&& other) noexcept : Base(std::move(other)) {}

		[[nodiscard]] bool isEmpty() const noexcept { return Base::empty(); }
		[[nodiscard]] explicit operator bool() const noexcept { return !Base::empty(); }
	};
}
