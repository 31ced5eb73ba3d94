/*
 * Describes one SDL display as a DXGI output and reads its current refresh rate. Both use the
 * display index the Output was built with.
 */
#include "platform/dxgi/Output.hpp"
#include <SDL.h>
#include <algorithm>
#include <string>

namespace orb::platform::dxgi
{
	HRESULT Output::QueryInterface(REFIID riid, void** object)
	{
		return queryAs<IDXGIObject, IDXGIOutput>(riid, object);
	}

	HRESULT Output::GetDesc(DXGI_OUTPUT_DESC* desc)
	{
		if (!desc)
		{
			return E_INVALIDARG;
		}
		*desc = {};
		// The number is the index plus one, so display 0 is named \\.\DISPLAY1.
		const std::string name = "\\\\.\\DISPLAY" + std::to_string(m_display + 1);
		std::copy(name.begin(), name.end(), desc->DeviceName);
		SDL_Rect r{};
		if (SDL_GetDisplayBounds(m_display, &r) != 0)
		{
			return DXGI_ERROR_NOT_FOUND;
		}
		desc->DesktopCoordinates = {r.x, r.y, r.x + r.w, r.y + r.h};
		desc->AttachedToDesktop = TRUE;
		desc->Rotation = 1;
		return S_OK;
	}
} // namespace orb::platform::dxgi

namespace orb::platform
{
	// Refresh rate in hertz of an output made by this layer. Gives 0.0 for a null output or when
	// SDL cannot report the display mode.
	double GetOutputRefreshRate(IDXGIOutput* output)
	{
		if (!output)
		{
			return 0.0;
		}
		SDL_DisplayMode mode{};
		// The cast assumes the output is an Output from this layer, such as one that
		// GetContainingOutput returns.
		if (SDL_GetCurrentDisplayMode(static_cast<dxgi::Output*>(output)->display(), &mode) != 0)
		{
			return 0.0;
		}
		return mode.refresh_rate;
	}
} // namespace orb::platform
