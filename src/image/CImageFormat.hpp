#pragma once
#include "IOrbakImageFormat.hpp"

namespace orb
{
	class CImageFormat final : public IOrbakImageFormat
	{
	public:
		CImageFormat();
		~CImageFormat() override;
		void init() override;
	};
}
