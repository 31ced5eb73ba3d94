/*
 * A TextureFormatValue names each pixel format a GPU texture can have, and TextureFormat wraps one
 * such value. Its accessors read the matching row of the property table through property(): name,
 * DXGI number, bytes per pixel, channel count and sRGB flag. The enumerators run from 0 to 9
 * without gaps and serve as the table index. Adding a format therefore needs four changes: a new
 * enumerator, a table row in the same position, a larger TextureFormatCount and a new static
 * constant.
 */
#pragma once
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	// These numbers are positions in the property table, not DXGI numbers.
	enum class TextureFormatValue : int32
	{
		Unknown = 0,
		R8G8B8A8_Unorm = 1,
		R8G8B8A8_Unorm_SRGB = 2,
		R16G16_Float = 3,
		R32_Float = 4,
		R10G10B10A2_Unorm = 5,
		R11G11B10_UFloat = 6,
		R16G16B16A16_Float = 7,
		R32G32_Float = 8,
		R32G32B32A32_Float = 9,
	};

	struct TextureFormatProperty
	{
		StringView name;
		// The DXGI_FORMAT number for the format; 0 for Unknown.
		int32 DXGIFormat = 0;
		// Bytes per pixel: for example 4 for R8G8B8A8_Unorm and 16 for R32G32B32A32_Float.
		uint32 pixelSize = 0;
		// Channels per pixel: for example 3 for R11G11B10_UFloat, which still packs them into 4
		// bytes.
		uint32 numChannels = 0;
		bool isSRGB = false;
	};

	namespace detail
	{
		// Must equal the number of TextureFormatValue enumerators and the table length. property()
		// reads any index outside 0 to this count minus one as Unknown.
		inline constexpr int32 TextureFormatCount = 10;
	}

	// A pixel format of GPU textures with its property row.
	class TextureFormat
	{
	public:
		// A default-made format is Unknown.
		constexpr TextureFormat() noexcept = default;
		// Not explicit, so a TextureFormatValue converts to a TextureFormat wherever one is
		// expected.
		constexpr TextureFormat(const TextureFormatValue value) noexcept : m_value{value} {}

		[[nodiscard]] constexpr TextureFormatValue value() const noexcept { return m_value; }
		[[nodiscard]] constexpr int32 index() const noexcept { return static_cast<int32>(m_value); }

		[[nodiscard]] const TextureFormatProperty& property() const noexcept;
		[[nodiscard]] StringView name() const noexcept { return property().name; }
		[[nodiscard]] int32 DXGIFormat() const noexcept { return property().DXGIFormat; }
		[[nodiscard]] uint32 pixelSize() const noexcept { return property().pixelSize; }
		[[nodiscard]] uint32 numChannels() const noexcept { return property().numChannels; }
		[[nodiscard]] bool isSRGB() const noexcept { return property().isSRGB; }

		// Compares the single stored value, so two formats are equal exactly when their
		// enumerators match.
		[[nodiscard]] friend constexpr bool operator==(TextureFormat, TextureFormat) noexcept = default;

		static const TextureFormat Unknown;
		static const TextureFormat R8G8B8A8_Unorm;
		static const TextureFormat R8G8B8A8_Unorm_SRGB;
		static const TextureFormat R16G16_Float;
		static const TextureFormat R32_Float;
		static const TextureFormat R10G10B10A2_Unorm;
		static const TextureFormat R11G11B10_UFloat;
		static const TextureFormat R16G16B16A16_Float;
		static const TextureFormat R32G32_Float;
		static const TextureFormat R32G32B32A32_Float;

	private:
		TextureFormatValue m_value = TextureFormatValue::Unknown;
	};

	// The constants are defined after the class because a constexpr member of the class's own type
	// cannot be initialized inside the class while the type is still incomplete.
	inline constexpr TextureFormat TextureFormat::Unknown{TextureFormatValue::Unknown};
	inline constexpr TextureFormat TextureFormat::R8G8B8A8_Unorm{TextureFormatValue::R8G8B8A8_Unorm};
	inline constexpr TextureFormat TextureFormat::R8G8B8A8_Unorm_SRGB{TextureFormatValue::R8G8B8A8_Unorm_SRGB};
	inline constexpr TextureFormat TextureFormat::R16G16_Float{TextureFormatValue::R16G16_Float};
	inline constexpr TextureFormat TextureFormat::R32_Float{TextureFormatValue::R32_Float};
	inline constexpr TextureFormat TextureFormat::R10G10B10A2_Unorm{TextureFormatValue::R10G10B10A2_Unorm};
	inline constexpr TextureFormat TextureFormat::R11G11B10_UFloat{TextureFormatValue::R11G11B10_UFloat};
	inline constexpr TextureFormat TextureFormat::R16G16B16A16_Float{TextureFormatValue::R16G16B16A16_Float};
	inline constexpr TextureFormat TextureFormat::R32G32_Float{TextureFormatValue::R32G32_Float};
	inline constexpr TextureFormat TextureFormat::R32G32B32A32_Float{TextureFormatValue::R32G32B32A32_Float};
} // namespace orb
