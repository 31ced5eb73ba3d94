#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakConsole
	{
	public:
		static IOrbakConsole* Create();

		virtual ~IOrbakConsole() = default;
		virtual void open() = 0;
	};
}
