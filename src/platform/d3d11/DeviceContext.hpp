#pragma once
// The immediate context. Its functions live in DeviceContext*.cpp by kind: lifetime (DeviceContext.cpp),
// state setting and applying (DeviceContextState.cpp), draws and clears (DeviceContextDraw.cpp), copies
// (DeviceContextCopy.cpp), maps (DeviceContextMap.cpp), a back buffer's deferred contents and the window pass
// of present (DeviceContextPresent.cpp).
#include <array>
#include <cstdint>
#include <utility>
#include "platform/d3d11/Buffer.hpp"
#include "platform/d3d11/InputLayout.hpp"
#include "platform/d3d11/ProgramCache.hpp"
#include "platform/d3d11/Shaders.hpp"
#include "platform/d3d11/States.hpp"
#include "platform/d3d11/Texture2D.hpp"
#include "platform/d3d11/Views.hpp"

namespace orb::platform::d3d11
{
	class DeviceContext final : public ID3D11DeviceContext
	{
	public:
		explicit DeviceContext(ID3D11Device* device) : m_device{device} {}
		~DeviceContext() override;

		// The context lives and dies with its device.
		HRESULT QueryInterface(REFIID riid, void** object) override;
		ULONG AddRef() override { return m_device->AddRef(); }
		ULONG Release() override { return m_device->Release(); }
		void GetDevice(ID3D11Device** device) override;

		void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
		void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override;
		void VSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
		void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override;
		void VSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
		void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override;
		void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) override { m_vs = shader; }
		void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) override { m_ps = shader; }
		void IASetInputLayout(ID3D11InputLayout* layout) override { m_layout = layout; }
		void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides, const UINT* offsets) override;
		void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
		void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override { m_topology = topology; }
		void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView*) override;
		void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT) override;
		void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT) override { m_depth = state; }
		void RSSetState(ID3D11RasterizerState* state) override { m_raster = state; }
		void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override;
		void RSSetScissorRects(UINT count, const D3D11_RECT* rects) override;

		void Draw(UINT vertexCount, UINT startVertex) override;

		void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override;

		HRESULT Map(ID3D11Resource* resource, UINT sub, D3D11_MAP type, UINT flags, D3D11_MAPPED_SUBRESOURCE* mapped) override;

		void Unmap(ID3D11Resource* resource, UINT sub) override;

		void CopyResource(ID3D11Resource* dst, ID3D11Resource* src) override;

		void CopySubresourceRegion(ID3D11Resource* dst, UINT dstSub, UINT x, UINT y, UINT, ID3D11Resource* src, UINT srcSub, const D3D11_BOX* box) override;

		void UpdateSubresource(ID3D11Resource* dst, UINT sub, const D3D11_BOX* box, const void* data, UINT rowPitch, UINT) override;

		void ResolveSubresource(ID3D11Resource* dst, UINT dstSub, ID3D11Resource* src, UINT srcSub, DXGI_FORMAT format) override;

		void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT color[4]) override;

		void Flush() override;

		// Present: writes the back buffer's pending contents (a clear, or a resolve of a multisampled texture)
		// straight into the window's framebuffer, flipped, when the window has the back buffer's size. False
		// when there is nothing pending or the sizes differ: the back buffer then holds the picture.
		// The back buffer's own pixels are left undefined, as after a flip-model present.
		bool presentPending(Texture2D* backBuffer, GLint windowWidth, GLint windowHeight);

		// Turns a texture's pending contents into pixels (before it is read).
		void settle(Texture2D* texture);
		// The same, after first settling the texture whose pending resolve reads this one (before it is written).
		void settleForWrite(Texture2D* texture);

	private:
		template <class T, class I, std::size_t N>
		static void setSlots(std::array<ComPtr<T>, N>& slots, UINT start, UINT count, I* const* items)
		{
			for (UINT i = 0; i < count && start + i < N; ++i)
			{
				slots[start + i] = items ? items[i] : nullptr;
			}
		}

		void ensureOwnObjects();

		void blit(GLuint readFbo, GLuint drawFbo, UINT sx, UINT sy, UINT w, UINT h, UINT dx, UINT dy);

		void copyRegion(Texture2D* dt, UINT dl, UINT x, UINT y, Texture2D* st, UINT sl, const D3D11_BOX& b);

		void copyBuffer(Buffer* db, UINT dstOffset, Buffer* sb, UINT srcOffset, UINT size);

		void bindTextures(const std::array<ComPtr<ID3D11ShaderResourceView>, MaxSlots>& views, const std::array<ComPtr<ID3D11SamplerState>, MaxSlots>& samplers, const UINT unitBase, Texture2D* target, const uint32_t used);

		// Pipeline state for a draw. Only the scissor test and the colour mask are ever changed by other code
		// (clears, blits, present); the rest is set here alone, so it is skipped while the state objects,
		// blend factor and viewport are those of the last draw. The cache holds references to the state
		// objects, so a remembered address cannot come back as another object.
		void applyStates();

		GLenum prepareDraw(const bool indexed);

		ID3D11Device* m_device;
		std::array<ComPtr<ID3D11Buffer>, MaxSlots> m_vsCB, m_psCB;
		std::array<ComPtr<ID3D11ShaderResourceView>, MaxSlots> m_vsSRV, m_psSRV;
		std::array<ComPtr<ID3D11SamplerState>, MaxSlots> m_vsSampler, m_psSampler;
		ComPtr<ID3D11VertexShader> m_vs;
		ComPtr<ID3D11PixelShader> m_ps;
		ComPtr<ID3D11InputLayout> m_layout;
		std::array<ComPtr<ID3D11Buffer>, MaxSlots> m_vb;
		std::array<UINT, MaxSlots> m_vbStride{}, m_vbOffset{};
		ComPtr<ID3D11Buffer> m_ib;
		DXGI_FORMAT m_ibFormat = DXGI_FORMAT_R16_UINT;
		UINT m_ibOffset = 0;
		D3D11_PRIMITIVE_TOPOLOGY m_topology = D3D_PRIMITIVE_TOPOLOGY_UNDEFINED;
		std::array<ComPtr<ID3D11RenderTargetView>, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT> m_rtv;
		ComPtr<ID3D11BlendState> m_blend;
		FLOAT m_blendFactor[4] = {1, 1, 1, 1};
		ComPtr<ID3D11DepthStencilState> m_depth;
		ComPtr<ID3D11RasterizerState> m_raster;
		D3D11_VIEWPORT m_viewport{};
		bool m_hasViewport = false;
		D3D11_RECT m_scissor{};
		// The program of the last draw: consecutive draws with the same shaders skip the shared cache's lock.
		// Shader serials are never reused, so a remembered pair cannot name another program.
		LinkedProgram linkedProgram(VertexShader& vs, PixelShader& ps);

		// What applyStates last set, beyond the scissor test and the colour mask.
		struct AppliedStates
		{
			bool valid = false;
			ComPtr<ID3D11BlendState> blend;
			ComPtr<ID3D11RasterizerState> raster;
			ComPtr<ID3D11DepthStencilState> depth;
			FLOAT blendFactor[4] = {};
			bool hasViewport = false;
			D3D11_VIEWPORT viewport{};

			[[nodiscard]] bool matches(const DeviceContext& c) const noexcept
			{
				const auto& v = c.m_viewport;
				return valid && blend.Get() == c.m_blend.Get() && raster.Get() == c.m_raster.Get() &&
				       depth.Get() == c.m_depth.Get() && blendFactor[0] == c.m_blendFactor[0] &&
				       blendFactor[1] == c.m_blendFactor[1] && blendFactor[2] == c.m_blendFactor[2] &&
				       blendFactor[3] == c.m_blendFactor[3] && hasViewport == c.m_hasViewport &&
				       (!hasViewport || (viewport.TopLeftX == v.TopLeftX && viewport.TopLeftY == v.TopLeftY &&
				                         viewport.Width == v.Width && viewport.Height == v.Height &&
				                         viewport.MinDepth == v.MinDepth && viewport.MaxDepth == v.MaxDepth));
			}
			void remember(const DeviceContext& c)
			{
				valid = true;
				blend = c.m_blend;
				raster = c.m_raster;
				depth = c.m_depth;
				std::copy(std::begin(c.m_blendFactor), std::end(c.m_blendFactor), blendFactor);
				hasViewport = c.m_hasViewport;
				viewport = c.m_viewport;
			}
		} m_applied;

		GLuint m_vao = 0, m_blackTexture = 0, m_defaultSampler = 0;
		std::pair<uint64_t, uint64_t> m_lastProgramKey{};
		LinkedProgram m_lastProgram;
		GLuint m_scratchFbo[2] = {0, 0};
		// The window pass: an empty vertex array and a resolving program per sample count.
		GLuint m_windowVao = 0;
		std::array<GLuint, 33> m_windowResolvePrograms{};
		GLuint windowResolveProgram(UINT samples);
		uint32_t m_enabledAttributes = 0;
	};
} // namespace orb::platform::d3d11
