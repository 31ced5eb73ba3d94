/*
 * Builds the four engine full-screen shaders and a small constant buffer once. Each draw then sets
 * a viewport over the letterbox rectangle and draws one triangle from the scene texture the caller
 * bound. The multisampled path uses the resolve shaders and uploads the scene size; the other path
 * uses the plain draw shaders. Blend, rasterizer and sampler states go through shared state caches
 * held by reference, which must outlive this object.
 */
#include "D3D11FullscreenDraw.hpp"
#include <cstring>
#include "D3D11FramePacing.hpp"
#include "foundation/BinaryReader.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "foundation/Resource.hpp"

namespace orb
{
	namespace
	{
		// A resource that cannot be opened yields an empty array, which MakeShader treats as a
		// failure.
		ByteArray LoadShader(const StringView name)
		{
			BinaryReader reader{Resource(name)};
			return reader.isOpen() ? reader.readAll() : ByteArray{};
		}

		template <class Shader, class Create> ComPtr<Shader> MakeShader(const StringView name, Create&& create)
		{
			const ByteArray code = LoadShader(name);
			ComPtr<Shader> shader;
			if (code.size() == 0 ||
			    FAILED(create(code.data(), static_cast<SIZE_T>(code.size()), shader.GetAddressOf())))
			{
				throw EngineError{Format(U"Failed to create `", name, U"`")};
			}
			return shader;
		}
	} // namespace

	D3D11FullscreenDraw::D3D11FullscreenDraw(ID3D11Device* device, ID3D11DeviceContext* context, D3D11BlendState& blend,
	                                         D3D11RasterizerState& rasterizer, D3D11SamplerState& sampler)
	    : m_device{device}, m_context{context}, m_blend{blend}, m_rasterizer{rasterizer}, m_sampler{sampler}
	{
		const auto vs = [this](const void* code, SIZE_T size, ID3D11VertexShader** out)
		{ return m_device->CreateVertexShader(code, size, nullptr, out); };
		const auto ps = [this](const void* code, SIZE_T size, ID3D11PixelShader** out)
		{ return m_device->CreatePixelShader(code, size, nullptr, out); };
		m_vsDraw = MakeShader<ID3D11VertexShader>(U"engine/shader/fullscreen_triangle_draw.vs", vs);
		m_vsResolve = MakeShader<ID3D11VertexShader>(U"engine/shader/fullscreen_triangle_resolve.vs", vs);
		m_psDraw = MakeShader<ID3D11PixelShader>(U"engine/shader/fullscreen_triangle_draw.ps", ps);
		m_psResolve = MakeShader<ID3D11PixelShader>(U"engine/shader/fullscreen_triangle_resolve.ps", ps);
		// 16 bytes, four floats: a constant buffer's size must be a multiple of 16. Dynamic usage
		// with CPU write access allows the WRITE_DISCARD map in draw.
		const D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
		if (FAILED(m_device->CreateBuffer(&desc, nullptr, m_texScale.GetAddressOf())))
		{
			throw EngineError{U"ID3D11Device::CreateBuffer() failed"};
		}
	}

	void D3D11FullscreenDraw::draw(const bool multisampled, const Point& sceneSize, const Point& backBufferSize)
	{
		const auto box =
		    detail::ComputeLetterbox(static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y),
		                             static_cast<float>(backBufferSize.x), static_cast<float>(backBufferSize.y));
		const D3D11_VIEWPORT viewport{box.x, box.y, box.width, box.height, 0.0f, 1.0f};
		m_context->RSSetViewports(1, &viewport);
		if (multisampled)
		{
			// Holds the scene size in pixels, padded with two zeros to fill the 16-byte buffer,
			// e.g. 1280, 720, 0, 0.
			const float texScale[4] = {static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y), 0.0f, 0.0f};
			D3D11_MAPPED_SUBRESOURCE mapped{};
			// If the map fails, the buffer keeps its previous contents and the draw still goes
			// ahead.
			if (SUCCEEDED(m_context->Map(m_texScale.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) && mapped.pData)
			{
				std::memcpy(mapped.pData, texScale, sizeof(texScale));
				m_context->Unmap(m_texScale.Get(), 0);
			}
			m_context->VSSetShader(m_vsResolve.Get(), nullptr, 0);
			m_context->PSSetShader(m_psResolve.Get(), nullptr, 0);
			m_context->VSSetConstantBuffers(0, 1, m_texScale.GetAddressOf());
		}
		else
		{
			m_context->VSSetShader(m_vsDraw.Get(), nullptr, 0);
			m_context->PSSetShader(m_psDraw.Get(), nullptr, 0);
		}
		// The states are set on every draw, because other drawing may have changed them; culling
		// is off, so the triangle shows whatever its winding.
		m_blend.set(BlendState::GetPreset(BlendState::Opaque));
		m_rasterizer.set(RasterizerState::GetPreset(RasterizerState::SolidCullNone));
		m_sampler.setPS(0, SamplerState::GetPreset(SamplerState::ClampLinear));
		// No vertex buffer, index buffer or input layout stays bound, so the vertex shader must
		// build the three corners from the vertex index alone.
		ID3D11Buffer* noBuffer = nullptr;
		const UINT zero = 0;
		m_context->IASetVertexBuffers(0, 1, &noBuffer, &zero, &zero);
		m_context->IASetIndexBuffer(nullptr, DXGI_FORMAT_R16_UINT, 0);
		m_context->IASetInputLayout(nullptr);
		m_context->Draw(3, 0);
	}
} // namespace orb
