#pragma once
#include "IOrbakEffect.hpp"

namespace orb
{
	class CEffect final : public IOrbakEffect
	{
	public:
		CEffect();
		~CEffect() override;
		void init() override;
		void update() override;
	};
}
