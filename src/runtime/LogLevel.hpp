#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	enum class LogLevel : int32
	{
		Error = 0,
		Fail = 1,
		Warning = 2,
		Script = 3,
		App = 4,
		Info = 5,
		Debug = 6,
		Trace = 7,
	};

	// 0 keeps levels 0-3, 1 (the default) keeps 0-5, 2 keeps all; other values filter like 0.
	enum class LogOutputLevel : int32
	{
		Important = 0,
		Normal = 1,
		Verbose = 2,
	};
}
