/*
 * Supplies the GUI's shared resources: a default font made in init(), which must run before
 * getDefaultFont(), and a colour-wheel texture built on first request from a generated image whose
 * hue follows the angle around its centre and whose saturation follows the distance from it.
 */
#include "CGUI.hpp"
#include <cmath>
#include <numbers>
#include "image/Image.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakGUI* IOrbakGUI::Create() { return new CGUI(); }

	CGUI::CGUI() = default;

	CGUI::~CGUI()
	{
		LOG_TRACE(U"CGUI::~CGUI()");
		m_colorWheel.reset();
		m_font.reset();
	}

	void CGUI::init()
	{
		LOG_TRACE(U"CGUI::init()");
		m_font = std::make_unique<Font>(20, Typeface::Medium, FontStyle::Default);
		LOG_INFO(U"ℹ️ CGUI initialized");
	}

	const Font& CGUI::getDefaultFont()
	{
		return *m_font;
	}

	const Texture& CGUI::getColorWheelTexture()
	{
		if (!m_colorWheel)
		{
			m_colorWheel = std::make_unique<Texture>(detail::MakeColorWheelImage(), TextureDesc::Mipped);
		}
		return *m_colorWheel;
	}

	namespace detail
	{
		Image MakeColorWheelImage()
		{
			constexpr int32 Side = 49, Centre = Side / 2;
			constexpr double Pi = std::numbers::pi;
			Image image{size_t(Side), size_t(Side)};
			for (int32 y = 0; y < Side; ++y)
			{
				for (int32 x = 0; x < Side; ++x)
				{
					// The centre lies on the corner shared by pixels 23 and 24.
					const double dx = x + 0.5 - Centre, dy = y + 0.5 - Centre;
					const double r = std::sqrt(dx * dx + dy * dy);
					// atan2(dx, -dy) measures from straight up, turning clockwise since y grows
					// downwards: the rightmost pixel of the middle row has dx = 24.5 and dy = 0.5,
					// so about π/2, a hue near 90.
					double angle = std::atan2(dx, -dy);
					if (angle <= -Pi)
					{
						angle += 2 * Pi;
					}
					const double hue = angle * 180.0 / Pi;
					const double saturation = std::clamp(r / Centre, 0.0, 1.0);
					image(size_t(x), size_t(y)) = HSV{hue, saturation, 1.0, 1.0}.toColor();
				}
			}
			return image;
		}
	} // namespace detail
} // namespace orb
