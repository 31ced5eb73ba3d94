#pragma once
#include "IOrbakToastNotification.hpp"

namespace orb
{
	class CToastNotification final : public IOrbakToastNotification
	{
	public:
		CToastNotification();
		~CToastNotification() override;
		void init() override;
	};
}
