#pragma once
#include "IOrbakScreenCapture.hpp"

namespace orb
{
	class CScreenCapture final : public IOrbakScreenCapture
	{
	public:
		CScreenCapture();
		~CScreenCapture() override;
		void init() override;
		void update() override;
	};
}
