#pragma once
#include "IOrbakObjectDetection.hpp"

namespace orb
{
	class CObjectDetection final : public IOrbakObjectDetection
	{
	public:
		CObjectDetection();
		~CObjectDetection() override;
		void init() override;
	};
}
