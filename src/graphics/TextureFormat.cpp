#include "TextureFormat.hpp"
#include <array>

namespace orb
{
	namespace
	{
		// Indexed by TextureFormatValue; the DXGI numbers are those of the DXGI_FORMAT enumeration.
		constexpr std::array<TextureFormatProperty, detail::TextureFormatCount> Properties{{
		    {U"Unknown", 0, 0, 0, false},
		    {U"R8G8B8A8_Unorm", 28, 4, 4, false},
		    {U"R8G8B8A8_Unorm_SRGB", 29, 4, 4, true},
		    {U"R16G16_Float", 34, 4, 2, false},
		    {U"R32_Float", 41, 4, 1, false},
		    {U"R10G10B10A2_Unorm", 24, 4, 4, false},
		    {U"R11G11B10_UFloat", 26, 4, 3, false},
		    {U"R16G16B16A16_Float", 10, 8, 4, false},
		    {U"R32G32_Float", 16, 8, 2, false},
		    {U"R32G32B32A32_Float", 2, 16, 4, false},
		}};
	} // namespace

	const TextureFormatProperty& TextureFormat::property() const noexcept
	{
		const int32 i = index();
		// Values outside the table read as Unknown rather than past its end.
		return Properties[(0 <= i && i < detail::TextureFormatCount) ? static_cast<size_t>(i) : 0];
	}
} // namespace orb
