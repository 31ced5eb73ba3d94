#pragma once
#include "IOrbakShader.hpp"

namespace orb
{
	class CShader_D3D11 final : public IOrbakShader
	{
	public:
		CShader_D3D11();
		~CShader_D3D11() override;

	};
}
