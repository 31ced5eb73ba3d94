#pragma once
#include "IOrbakTexture.hpp"

namespace orb
{
	class CTexture_D3D11 final : public IOrbakTexture
	{
	public:
		CTexture_D3D11();
		~CTexture_D3D11() override;
		void update() override;
	};
}
