#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class Font;
	class Texture;

	// The GUI's resources: its default font and a hue-saturation colour wheel.
	class IOrbakGUI
	{
	public:
		static IOrbakGUI* Create();

		virtual ~IOrbakGUI() = default;
		virtual void init() = 0;
		virtual const Font& getDefaultFont() = 0;
		// Made on the first call.
		virtual const Texture& getColorWheelTexture() = 0;
	};
} // namespace orb
