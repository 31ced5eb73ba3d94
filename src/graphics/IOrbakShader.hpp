/*
 * Declares the engine's shader component interface. Shaders are created from byte code or files
 * together with their constant-buffer bindings. They are referred to afterwards by AssetID for
 * binding, release and access to their binaries.
 */
#pragma once
#include "foundation/Array.hpp"
#include "foundation/ByteArray.hpp"
#include "foundation/String.hpp"
#include "runtime/AssetHandle.hpp"

namespace orb
{
	class PixelShader;

	// A constant buffer of a shader and the slot it is meant for (the slots are bound by number by their users).
	struct ConstantBufferBinding
	{
		String name;
		uint32 index = 0;
	};

	// A pointer and byte count into compiled byte code; the struct holds no ownership and frees
	// nothing.
	struct ShaderBinary
	{
		const uint8* data = nullptr;
		uint64 size = 0;
	};

	class IOrbakShader
	{
	public:
		static IOrbakShader* Create();

		virtual ~IOrbakShader() = default;
		// The byte code is taken by rvalue reference, so callers move their buffer in.
		virtual AssetID createVS(ByteArray&& byteCode, const Array<ConstantBufferBinding>& bindings) = 0;
		virtual AssetID createVSFromFile(const String& path, const Array<ConstantBufferBinding>& bindings) = 0;
		virtual AssetID createPS(ByteArray&& byteCode, const Array<ConstantBufferBinding>& bindings) = 0;
		virtual AssetID createPSFromFile(const String& path, const Array<ConstantBufferBinding>& bindings) = 0;
		virtual void releasePS(AssetID handleID) = 0;
		virtual void releaseVS(AssetID handleID) = 0;
		[[nodiscard]] virtual ShaderBinary getBinaryPS(AssetID handleID) = 0;
		[[nodiscard]] virtual ShaderBinary getBinaryVS(AssetID handleID) = 0;
		virtual void setVS(AssetID handleID) = 0;
		virtual void setPS(AssetID handleID) = 0;
		[[nodiscard]] virtual const PixelShader& getEnginePS(uint32 index) const = 0;
	};
} // namespace orb
