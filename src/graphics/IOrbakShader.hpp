#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakShader
	{
	public:
		static IOrbakShader* Create();

		virtual ~IOrbakShader() = default;

	};
}
