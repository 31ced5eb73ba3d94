#pragma once
// Adapter bodies shared by several value types of the same shape (colours, HSV and vectors): one template
// instantiated per type, so no type's member is ever called on another type's memory.
#include "foundation/Hash.hpp"

namespace orb::script
{
	// A new value of the named members in the named order: Swizzle<Vec2, ColorF, &ColorF::b, &ColorF::a>.
	template <class Result, class T, auto... Members> [[nodiscard]] Result Swizzle(const T& value)
	{
		return Result{(value.*Members)...};
	}

	// 64-bit FNV-1a over the value's bytes (four doubles for ColorF and HSV).
	template <class T> [[nodiscard]] uint64 HashOfBytes(const T& value) { return Hash::FNV1a(&value, sizeof(T)); }

	// The scalar on the left of `*`; the result is the product's type.
	template <class T, class S> [[nodiscard]] auto ScalarFirst(const T& value, const S s) { return s * value; }

	template <class T> [[nodiscard]] bool Equals(const T& a, const T& b) { return a == b; }

	// The value converted to another script type (opImplConv and converting constructors).
	template <class To, class From> [[nodiscard]] To Convert(const From& value) { return To(value); }
} // namespace orb::script
