#pragma once
#include <memory>
#include "Font.hpp"
#include "IOrbakGUI.hpp"
#include "graphics/Texture.hpp"

namespace orb
{
	class CGUI final : public IOrbakGUI
	{
	public:
		CGUI();
		~CGUI() override;
		void init() override;
		const Font& getDefaultFont() override;
		const Texture& getColorWheelTexture() override;

	private:
		std::unique_ptr<Font> m_font;
		std::unique_ptr<Texture> m_colorWheel;
	};

	namespace detail
	{
		// The 49 x 49 wheel: hue 0 straight up growing clockwise, saturation growing outwards to the rim.
		[[nodiscard]] Image MakeColorWheelImage();
	} // namespace detail
} // namespace orb
