#pragma once
#include "TextureDesc.hpp"
#include "TextureFormat.hpp"
#include "foundation/PointVector.hpp"
#include "platform/d3d11/D3D11.hpp"

namespace orb
{
	// The kind of a texture object, as shown by the creation log.
	enum class TextureType : int32
	{
		Normal = 0,   // immutable, from an image
		Dynamic = 1,  // refillable from the CPU
		Render = 2,   // render target
		MSRender = 3, // 4x multisampled render target with a resolve texture
	};

	[[nodiscard]] StringView ToString(TextureType type) noexcept;

	// One texture's description, from which every Direct3D description is derived.
	struct Texture2DDesc
	{
		Point size{0, 0};
		TextureFormat format = TextureFormat::Unknown;
		TextureDesc desc = TextureDesc::Unmipped;
		uint32 mipLevels = 1;
		uint32 sampleCount = 1;
		uint32 sampleQuality = 0;
		D3D11_USAGE usage = D3D11_USAGE_DEFAULT;
		uint32 bindFlags = 0;
		uint32 cpuAccessFlags = 0;
		uint32 miscFlags = 0;

		[[nodiscard]] D3D11_TEXTURE2D_DESC makeD3D11Desc() const noexcept;
		[[nodiscard]] D3D11_SHADER_RESOURCE_VIEW_DESC makeSRVDesc() const noexcept;
		[[nodiscard]] D3D11_RENDER_TARGET_VIEW_DESC makeRTVDesc() const noexcept;
		[[nodiscard]] bool isSRGB() const noexcept { return format.isSRGB(); }
		// The tightest row pitch; mapped rows may be longer.
		[[nodiscard]] uint32 rowPitch() const noexcept { return static_cast<uint32>(size.x) * format.pixelSize(); }
	};
} // namespace orb
