#include "CShader_D3D11.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakShader* IOrbakShader::Create() { return new CShader_D3D11(); }

	CShader_D3D11::CShader_D3D11() = default;

	CShader_D3D11::~CShader_D3D11() { LOG_TRACE(U"CShader_D3D11::~CShader_D3D11()"); }
}
