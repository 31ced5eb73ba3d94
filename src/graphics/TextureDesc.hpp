#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	enum class TextureDesc : uint32
	{
		Unmipped = 0,
		UnmippedSRGB = 1,
		Mipped = 2,
		MippedSRGB = 3,
		// Drawn with the signed-distance-field shader; neither mipped nor sRGB.
		SDF = 4,
	};

	[[nodiscard]] constexpr bool IsMipped(const TextureDesc desc) noexcept
	{
		return (desc == TextureDesc::Mipped) || (desc == TextureDesc::MippedSRGB);
	}

	[[nodiscard]] constexpr bool IsSRGB(const TextureDesc desc) noexcept
	{
		return (desc == TextureDesc::UnmippedSRGB) || (desc == TextureDesc::MippedSRGB);
	}
} // namespace orb
