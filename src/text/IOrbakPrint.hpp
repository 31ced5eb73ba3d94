#pragma once
#include "foundation/String.hpp"

namespace orb
{
	// The on-screen print overlay: printed lines and the input method's composition text.
	class IOrbakPrint
	{
	public:
		static IOrbakPrint* Create();

		virtual ~IOrbakPrint() = default;
		virtual void init() = 0;
		virtual void add(const String& text) = 0;
		virtual void draw() = 0;
		virtual void clear() = 0;
		virtual void setEditingText(const String& text) = 0;
	};
} // namespace orb
