/*
 * Implements the Direct3D 11 shader component, which keeps vertex and pixel shader objects in two
 * handle tables and turns byte code or shader files into entries. init() must run first: it stores
 * the device and context, optionally loads the system HLSL compiler, registers empty null entries
 * and builds the engine's own pixel shaders. File loading peeks at the first four bytes; files
 * that start with the layer's tag go straight to the device, and anything else is compiled as HLSL
 * when D3DCompile2 is available. Lookups by AssetID then bind shaders to the context or hand back
 * their stored byte code.
 */
#include "CShader_D3D11.hpp"
#include <cstring>
#include "foundation/BinaryReader.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "platform/Modules.hpp"
#include "runtime/DLL.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakShader* IOrbakShader::Create()
	{
		return new CShader_D3D11();
	}

	namespace
	{
		// The layer's tag stands where compiled Direct3D byte code has its "DXBC".
		bool IsPrecompiled(const char (&fourCC)[4]) noexcept
		{
			return std::memcmp(fourCC, ORB_SHADER_TAG, 4) == 0;
		}
	} // namespace

	CShader_D3D11::CShader_D3D11() = default;

	CShader_D3D11::~CShader_D3D11()
	{
		LOG_TRACE(U"CShader_D3D11::~CShader_D3D11()");
		// Teardown clears the engine shaders first, then the tables, and frees the compiler
		// library last because m_pD3DCompile2 points into it.
		m_enginePSs.clear();
		m_pixelShaders.destroy();
		m_vertexShaders.destroy();
		if (m_d3dcompiler)
		{
			::FreeLibrary(m_d3dcompiler);
		}
	}

	void CShader_D3D11::init(ID3D11Device* device, ID3D11DeviceContext* context)
	{
		LOG_TRACE(U"CShader_D3D11::init()");
		m_device = device;
		m_context = context;

		// The compiler is optional. Without the DLL or its D3DCompile2 export, m_pD3DCompile2
		// stays null and only precompiled files can be turned into shaders.
		m_d3dcompiler = DLL::LoadSystemLibrary(u"d3dcompiler_47.dll");
		if (m_d3dcompiler)
		{
			LOG_INFO(U"`d3dcompiler_47.dll` found");
			m_pD3DCompile2 = DLL::GetFunctionNoThrow(m_d3dcompiler, "D3DCompile2");
			if (m_pD3DCompile2)
			{
				LOG_INFO(U"HLSL compiler is available");
			}
			else
			{
				LOG_WARNING(U"HLSL compiler is not available");
			}
		}
		else
		{
			LOG_INFO(U"`d3dcompiler_47.dll` not found. HLSL compiler is not available");
		}

		// The null entries hold no Direct3D object. Should a lookup yield one, setVS/setPS bind no
		// shader because its shader pointer is empty.
		auto nullVS = std::make_unique<VertexShader_D3D11>();
		nullVS->initialized = true;
		if (!nullVS->initialized)
		{
			throw EngineError{U"Null VertexShader initialization failed"};
		}
		m_vertexShaders.setNullData(std::move(nullVS));
		auto nullPS = std::make_unique<PixelShader_D3D11>();
		nullPS->initialized = true;
		if (!nullPS->initialized)
		{
			throw EngineError{U"Null PixelShader initialization failed"};
		}
		m_pixelShaders.setNullData(std::move(nullPS));

		// Push order fixes the getEnginePS() indices: 0 is the copy shader and 1 is
		// gaussian_blur_9, which binds PSConstants2D at slot 0.
		m_enginePSs.push_back(PixelShader{Resource(U"engine/shader/copy.ps"), {}});
		m_enginePSs.push_back(PixelShader{Resource(U"engine/shader/gaussian_blur_9.ps"), {{U"PSConstants2D", 0}}});
		// If any engine shader failed to load, init aborts with an exception instead of returning.
		for (const auto& ps : m_enginePSs)
		{
			if (ps.isEmpty())
			{
				throw EngineError{U"CShader_D3D11::m_enginePSs initialization failed"};
			}
		}
		LOG_INFO(U"ℹ️ CShader_D3D11 initialized");
	}

	// The bindings are not used by this layer. The byte code moves into the object before creation
	// so getBinaryVS() can return it later. With no device, or if CreateVertexShader fails, the
	// object is discarded and NullAssetID is returned.
	AssetID CShader_D3D11::createVS(ByteArray&& byteCode, const Array<ConstantBufferBinding>&)
	{
		auto object = std::make_unique<VertexShader_D3D11>();
		object->byteCode = std::move(byteCode);
		object->initialized = m_device && SUCCEEDED(m_device->CreateVertexShader(
		                                      object->byteCode.data(), static_cast<SIZE_T>(object->byteCode.size()),
		                                      nullptr, object->shader.GetAddressOf()));
		return object->initialized ? m_vertexShaders.add(std::move(object), String{}) : detail::NullAssetID;
	}

	// Follows the same path as createVS() but uses CreatePixelShader; a failure yields
	// NullAssetID.
	AssetID CShader_D3D11::createPS(ByteArray&& byteCode, const Array<ConstantBufferBinding>&)
	{
		auto object = std::make_unique<PixelShader_D3D11>();
		object->byteCode = std::move(byteCode);
		object->initialized =
		    m_device &&
		    SUCCEEDED(m_device->CreatePixelShader(object->byteCode.data(), static_cast<SIZE_T>(object->byteCode.size()),
		                                          nullptr, object->shader.GetAddressOf()));
		return object->initialized ? m_pixelShaders.add(std::move(object), String{}) : detail::NullAssetID;
	}

	template <bool Vertex>
	AssetID CShader_D3D11::createFromFile(const String& path, const Array<ConstantBufferBinding>& bindings)
	{
		const StringView function =
		    Vertex ? U"CShader_D3D11::createVSFromFile()" : U"CShader_D3D11::createPSFromFile()";
		BinaryReader reader{path};
		if (!reader.isOpen())
		{
			LOG_FAIL(Format(function, U": failed to open `", path, U"`"));
			return detail::NullAssetID;
		}
		// peek() reads the first four bytes without consuming them, so readAll() still returns the
		// whole file, tag included. Empty files and readers that cannot peek fail here.
		char fourCC[4] = {};
		if (reader.size() == 0 || !reader.supportsPeek() || reader.peek(fourCC, 4) != 4)
		{
			LOG_FAIL(Format(function, U": LookaheadFourCC() failed"));
			return detail::NullAssetID;
		}
		if (IsPrecompiled(fourCC))
		{
			if (Vertex)
			{
				LOG_DEBUG(Format(function, U": `", path, U"` is a precompiled shader file"));
			}
			ByteArray code = reader.readAll();
			return Vertex ? createVS(std::move(code), bindings) : createPS(std::move(code), bindings);
		}
		const ByteArray source = reader.readAll();
		ByteArray code;
		// Target 0 selects vs_4_0 and target 1 selects ps_4_0 in compileHLSL(); the entry points
		// are named VS and PS.
		if (!compileHLSL(source.data(), static_cast<uint64>(source.size()), code, path, Vertex ? 0 : 1,
		                 Vertex ? "VS" : "PS", 0x48800))
		{
			if (Vertex)
			{
				LOG_FAIL(U"CShader_D3D11::createVSFromFile(): compileHLSL() failed");
			}
			return detail::NullAssetID;
		}
		return Vertex ? createVS(std::move(code), bindings) : createPS(std::move(code), bindings);
	}

	AssetID CShader_D3D11::createVSFromFile(const String& path, const Array<ConstantBufferBinding>& bindings)
	{
		return createFromFile<true>(path, bindings);
	}

	AssetID CShader_D3D11::createPSFromFile(const String& path, const Array<ConstantBufferBinding>& bindings)
	{
		return createFromFile<false>(path, bindings);
	}

	bool CShader_D3D11::compileHLSL(const void* source, const uint64 size, ByteArray& byteCode, const String& path,
	                                const int32 target, const char* entryPoint, const uint32 flags) const
	{
		if (!m_pD3DCompile2)
		{
			LOG_FAIL(U"CShader_D3D11::compileHLSL() failed: !hasShaderCompiler()");
			return false;
		}
		// Any target other than 0 or 1 passes an empty profile name to the compiler.
		const char* targetName = (target == 0) ? "vs_4_0" : (target == 1) ? "ps_4_0" : "";
		// The narrowed path is given as the source name, so compiler messages refer to the file.
		const std::string sourceName = Unicode::Narrow(path);
		ComPtr<ID3DBlob> code, errors;
		const HRESULT hr =
		    m_pD3DCompile2(source, static_cast<SIZE_T>(size), sourceName.c_str(), nullptr, nullptr, entryPoint,
		                   targetName, flags, 0, 0, nullptr, 0, code.GetAddressOf(), errors.GetAddressOf());
		// The message blob is logged whenever it exists, which includes warnings on a successful
		// compile, before the result is judged.
		if (errors)
		{
			const std::string_view text{static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize()};
			LOG_FAIL(Format(U"CShader_D3D11::compileHLSL(): D3DCompile2(): ", Unicode::Widen(text)));
		}
		if (FAILED(hr) || !code)
		{
			LOG_FAIL(U"CShader_D3D11::compileHLSL(): D3DCompile2() failed");
			return false;
		}
		// The return value of assign() is passed on, so a failed copy into byteCode also reports
		// failure.
		return byteCode.assign(code->GetBufferPointer(), static_cast<int64>(code->GetBufferSize()));
	}

	void CShader_D3D11::releasePS(const AssetID handleID)
	{
		m_pixelShaders.erase(handleID);
	}

	void CShader_D3D11::releaseVS(const AssetID handleID)
	{
		m_vertexShaders.erase(handleID);
	}

	ShaderBinary CShader_D3D11::getBinaryPS(const AssetID handleID)
	{
		// When the table lookup yields null, an empty ShaderBinary is returned.
		const auto* s = m_pixelShaders[handleID];
		return s ? ShaderBinary{s->byteCode.data(), static_cast<uint64>(s->byteCode.size())} : ShaderBinary{};
	}

	ShaderBinary CShader_D3D11::getBinaryVS(const AssetID handleID)
	{
		const auto* s = m_vertexShaders[handleID];
		return s ? ShaderBinary{s->byteCode.data(), static_cast<uint64>(s->byteCode.size())} : ShaderBinary{};
	}

	void CShader_D3D11::setVS(const AssetID handleID)
	{
		const auto* s = m_vertexShaders[handleID];
		// A null lookup unbinds the vertex stage; no class instances are passed.
		m_context->VSSetShader(s ? s->shader.Get() : nullptr, nullptr, 0);
	}

	void CShader_D3D11::setPS(const AssetID handleID)
	{
		const auto* s = m_pixelShaders[handleID];
		m_context->PSSetShader(s ? s->shader.Get() : nullptr, nullptr, 0);
	}

	const PixelShader& CShader_D3D11::getEnginePS(const uint32 index) const
	{
		return m_enginePSs[index];
	}
} // namespace orb
