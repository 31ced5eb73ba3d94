#pragma once
// Pipeline states as small packed values: cheap to compare and hash, unpacked into Direct3D descriptions once.
// The named fields are bit-fields over the same bytes as the packed value (bit 0 first), so either view reads
// and writes the one state.
#include <cstring>
#include "foundation/Hash.hpp"
#include "foundation/Types.hpp"
#include "platform/D3D11.hpp"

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

		union
		{
			uint32 value = 0x220E262F;
			struct
			{
				uint32 enable : 1;
				uint32 writeR : 1;
				uint32 writeG : 1;
				uint32 src : 5; // D3D11_BLEND
				uint32 dst : 5; // D3D11_BLEND
				uint32 op : 3;  // D3D11_BLEND_OP
				uint32 alphaToCoverageEnable : 1;
				uint32 writeB : 1;
				uint32 writeA : 1;
				uint32 srcAlpha : 5; // D3D11_BLEND
				uint32 dstAlpha : 5; // D3D11_BLEND
				uint32 opAlpha : 3;  // D3D11_BLEND_OP
			};
		};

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

		union
		{
			uint64 value = 0x07;
			struct
			{
				uint32 fillMode : 2;        // D3D11_FILL_MODE
				uint32 cullMode : 2;        // D3D11_CULL_MODE
				uint32 scissorEnable : 2;   // nonzero: on
				uint32 antialiasedLine : 2; // nonzero: on
				uint32 reserved : 24;
				int32 depthBias; // bits 32-63
			};
		};

		[[nodiscard]] static RasterizerState GetPreset(int32 index) noexcept;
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

		// Address modes: 0 repeat, 1 mirror, 2 clamp, 3 border.
		union
		{
			uint8 addressFilter = 0xEA;
			struct
			{
				uint8 addressU : 2;
				uint8 addressV : 2;
				uint8 addressW : 2;
				uint8 minLinear : 1;
				uint8 magLinear : 1;
			};
		};
		union
		{
			uint8 mipAniso = 0x03;
			struct
			{
				uint8 mipLinear : 1;
				uint8 maxAnisotropy : 7;
			};
		};
		int16 lodBias = 0; // whole mip levels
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
