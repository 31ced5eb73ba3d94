#pragma once
// Pipeline states as small packed values: cheap to compare and hash, unpacked into Direct3D descriptions once.
#include <cstring>
#include "foundation/Hash.hpp"
#include "foundation/Types.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	struct BlendState
	{
		enum Preset : int32
		{
			Alpha,
			Premultiplied,
			Opaque,
			Additive,
			Subtractive,
			Multiply,
			Multiply2X,
		};

		uint32 value = 0x220E262F;

		[[nodiscard]] static BlendState GetPreset(int32 index) noexcept;
		[[nodiscard]] D3D11_BLEND_DESC asDesc() const noexcept;
		friend bool operator==(BlendState a, BlendState b) noexcept { return a.value == b.value; }
	};

	struct RasterizerState
	{
		enum Preset : int32
		{
			SolidCullBack,
			SolidCullFront,
			SolidCullNone,
			WireframeCullBack,
			WireframeCullFront,
			WireframeCullNone,
			AntialiasedLine,
			SolidCullBackScissor,
			SolidCullFrontScissor,
			SolidCullNoneScissor,
			WireframeCullBackScissor,
			WireframeCullFrontScissor,
			WireframeCullNoneScissor,
			AntialiasedLineScissor,
		};

		uint64 value = 0x07;

		[[nodiscard]] static RasterizerState GetPreset(int32 index) noexcept;
		[[nodiscard]] int32 depthBias() const noexcept { return static_cast<int32>(static_cast<uint32>(value >> 32)); }
		[[nodiscard]] D3D11_RASTERIZER_DESC asDesc() const noexcept;
		friend bool operator==(RasterizerState a, RasterizerState b) noexcept { return a.value == b.value; }
	};

	struct SamplerState
	{
		enum Preset : int32
		{
			RepeatNearest,
			RepeatLinear,
			RepeatAniso,
			MirrorNearest,
			MirrorLinear,
			MirrorAniso,
			ClampNearest,
			ClampLinear,
			ClampAniso,
			BorderNearest,
			BorderLinear,
			BorderAniso,
		};

		uint8 addressFilter = 0xEA; // U 0-1, V 2-3, W 4-5, min linear 6, mag linear 7
		uint8 mipAniso = 0x03;      // mip linear 0, max anisotropy 1-7
		int16 lodBias = 0;
		float borderColor[4] = {0, 0, 0, 0};

		[[nodiscard]] static SamplerState GetPreset(int32 index) noexcept;
		[[nodiscard]] D3D11_SAMPLER_DESC asDesc() const noexcept;
		friend bool operator==(const SamplerState& a, const SamplerState& b) noexcept
		{
			uint64 wa[2], wb[2];
			uint32 ta, tb;
			std::memcpy(wa, &a, 16);
			std::memcpy(wb, &b, 16);
			std::memcpy(&ta, reinterpret_cast<const char*>(&a) + 16, 4);
			std::memcpy(&tb, reinterpret_cast<const char*>(&b) + 16, 4);
			return wa[0] == wb[0] && wa[1] == wb[1] && ta == tb;
		}
	};
	static_assert(sizeof(BlendState) == 4 && sizeof(RasterizerState) == 8 && sizeof(SamplerState) == 20);

	namespace detail
	{
		// FNV-1a over the value's bytes, as the state caches key them.
		struct StateHash
		{
			template <class State> [[nodiscard]] std::size_t operator()(const State& s) const noexcept
			{
				return static_cast<std::size_t>(Hash::FNV1a(&s, sizeof(State)));
			}
		};
	} // namespace detail
} // namespace orb
