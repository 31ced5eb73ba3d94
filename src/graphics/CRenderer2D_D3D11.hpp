#pragma once
#include "IOrbakRenderer2D.hpp"

namespace orb
{
	class CRenderer2D_D3D11 final : public IOrbakRenderer2D
	{
	public:
		CRenderer2D_D3D11();
		~CRenderer2D_D3D11() override;

	};
}
