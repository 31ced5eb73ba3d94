#include "CRenderer2D_D3D11.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakRenderer2D* IOrbakRenderer2D::Create() { return new CRenderer2D_D3D11(); }

	CRenderer2D_D3D11::CRenderer2D_D3D11() = default;

	CRenderer2D_D3D11::~CRenderer2D_D3D11() { LOG_TRACE(U"CRenderer2D_D3D11::~CRenderer2D_D3D11()"); }
}
