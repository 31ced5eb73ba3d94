/*
 * Declares the Direct3D 11 shader component and the record it keeps for each shader: the byte
 * code, the created COM shader object and whether creation succeeded. Two handle tables, one per
 * stage, own these records. The device and context are borrowed from the graphics component
 * through init().
 */
#pragma once
#include "IOrbakShader.hpp"
#include "Shader.hpp"
#include "platform/d3d11/D3D11.hpp"
#include "platform/d3d11/D3DCompiler.hpp"

namespace orb
{
	namespace detail
	{
		template <class D3DShader> struct Shader_D3D11
		{
			// Kept after creation so getBinaryVS/getBinaryPS can return it.
			ByteArray byteCode;
			ComPtr<D3DShader> shader;
			// Set only when the device accepted the byte code; the create functions return
			// NullAssetID otherwise.
			bool initialized = false;
		};
	} // namespace detail
	using VertexShader_D3D11 = detail::Shader_D3D11<ID3D11VertexShader>;
	using PixelShader_D3D11 = detail::Shader_D3D11<ID3D11PixelShader>;

	class CShader_D3D11 final : public IOrbakShader
	{
	public:
		CShader_D3D11();
		~CShader_D3D11() override;

		void init(ID3D11Device* device, ID3D11DeviceContext* context);

		AssetID createVS(ByteArray&& byteCode, const Array<ConstantBufferBinding>& bindings) override;
		AssetID createVSFromFile(const String& path, const Array<ConstantBufferBinding>& bindings) override;
		AssetID createPS(ByteArray&& byteCode, const Array<ConstantBufferBinding>& bindings) override;
		AssetID createPSFromFile(const String& path, const Array<ConstantBufferBinding>& bindings) override;
		void releasePS(AssetID handleID) override;
		void releaseVS(AssetID handleID) override;
		[[nodiscard]] ShaderBinary getBinaryPS(AssetID handleID) override;
		[[nodiscard]] ShaderBinary getBinaryVS(AssetID handleID) override;
		void setVS(AssetID handleID) override;
		void setPS(AssetID handleID) override;
		[[nodiscard]] const PixelShader& getEnginePS(uint32 index) const override;

		[[nodiscard]] bool hasShaderCompiler() const noexcept { return m_pD3DCompile2 != nullptr; }
		bool compileHLSL(const void* source, uint64 size, ByteArray& byteCode, const String& path, int32 target,
		                 const char* entryPoint, uint32 flags) const;

	private:
		// Not owned: set by init() and never released here.
		ID3D11Device* m_device = nullptr;
		ID3D11DeviceContext* m_context = nullptr;
		// Loaded in init() and freed in the destructor after both tables are destroyed.
		HMODULE m_d3dcompiler = nullptr;
		// Null when d3dcompiler_47.dll or its D3DCompile2 export is missing; hasShaderCompiler()
		// reports this state.
		pD3DCompile2 m_pD3DCompile2 = nullptr;
		AssetHandleManager<VertexShader_D3D11> m_vertexShaders{U"VertexShader"};
		AssetHandleManager<PixelShader_D3D11> m_pixelShaders{U"PixelShader"};
		Array<PixelShader> m_enginePSs;

		template <bool Vertex> AssetID createFromFile(const String& path, const Array<ConstantBufferBinding>& bindings);
	};
} // namespace orb
