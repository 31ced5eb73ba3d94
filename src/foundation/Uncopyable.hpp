#pragma once

namespace orb
{
	// Base of classes that own a unique resource: copying is forbidden, moving is left to the derived class.
	class Uncopyable
	{
	protected:
		constexpr Uncopyable() = default;
		~Uncopyable() = default;

	public:
		Uncopyable(const Uncopyable&) = delete;
		Uncopyable& operator=(const Uncopyable&) = delete;
	};
} // namespace orb
