#pragma once

namespace orb
{
	// Base of classes that must not be copied or moved.
	class Uncopyable
	{
	protected:
		Uncopyable() = default;
		~Uncopyable() = default;

	public:
		Uncopyable(const Uncopyable&) = delete;
		Uncopyable& operator=(const Uncopyable&) = delete;
	};
}
