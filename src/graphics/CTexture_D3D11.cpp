#include "CTexture_D3D11.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakTexture* IOrbakTexture::Create() { return new CTexture_D3D11(); }

	CTexture_D3D11::CTexture_D3D11() = default;

	CTexture_D3D11::~CTexture_D3D11() { LOG_TRACE(U"CTexture_D3D11::~CTexture_D3D11()"); }

	void CTexture_D3D11::update()
	{
		
	}
}
