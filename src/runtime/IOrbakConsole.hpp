#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakConsole
	{
	public:
		static IOrbakConsole* Create();

		virtual ~IOrbakConsole() = default;
		// Standard output and input go to a console; a second call while open does nothing.
		virtual void open() = 0;
		// Standard output and input go back where they were; the console may be opened again.
		virtual void close() = 0;
	};
}
