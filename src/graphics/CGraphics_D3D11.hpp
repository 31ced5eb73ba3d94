#pragma once
#include "IOrbakGraphics.hpp"

namespace orb
{
	class CGraphics_D3D11 final : public IOrbakGraphics
	{
	public:
		CGraphics_D3D11();
		~CGraphics_D3D11() override;
		void init() override;
		void clear() override;
		void flush() override;
		bool present() override;
	};
}
