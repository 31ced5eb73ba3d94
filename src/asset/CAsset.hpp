#pragma once
#include "IOrbakAsset.hpp"

namespace orb
{
	class CAsset final : public IOrbakAsset
	{
	public:
		CAsset();
		~CAsset() override;
		void init() override;
		void update() override;
	};
}
