#pragma once
// The scaled composition of the scene into the back buffer: one triangle over the letterbox rectangle,
// drawn with the engine's full-screen shaders (what the 2D renderer's full-screen draw does).
#include "D3D11StateCaches.hpp"
#include "foundation/PointVector.hpp"
#include "platform/D3D11.hpp"

namespace orb
{
	class D3D11FullscreenDraw
	{
	public:
		// Throws EngineError when an engine shader or the constant buffer cannot be made.
		D3D11FullscreenDraw(ID3D11Device* device, ID3D11DeviceContext* context, D3D11BlendState& blend,
		                    D3D11RasterizerState& rasterizer, D3D11SamplerState& sampler);

		// The caller has bound the back buffer and, at pixel-shader slot 0, the scene (multisampled) or its copy.
		void draw(bool multisampled, const Point& sceneSize, const Point& backBufferSize);

	private:
		ID3D11Device* m_device;
		ID3D11DeviceContext* m_context;
		D3D11BlendState& m_blend;
		D3D11RasterizerState& m_rasterizer;
		D3D11SamplerState& m_sampler;
		ComPtr<ID3D11VertexShader> m_vsDraw, m_vsResolve;
		ComPtr<ID3D11PixelShader> m_psDraw, m_psResolve;
		ComPtr<ID3D11Buffer> m_texScale;
	};
} // namespace orb
