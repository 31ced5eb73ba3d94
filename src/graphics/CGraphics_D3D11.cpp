#include "CGraphics_D3D11.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakGraphics* IOrbakGraphics::Create() { return new CGraphics_D3D11(); }

	CGraphics_D3D11::CGraphics_D3D11() = default;

	CGraphics_D3D11::~CGraphics_D3D11() { LOG_TRACE(U"CGraphics_D3D11::~CGraphics_D3D11()"); }

	void CGraphics_D3D11::init()
	{
		LOG_TRACE(U"CGraphics_D3D11::init()");
	}

	void CGraphics_D3D11::clear()
	{
		
	}

	void CGraphics_D3D11::flush()
	{
		
	}

	bool CGraphics_D3D11::present()
	{
		return true;
	}
}
