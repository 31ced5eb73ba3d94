/*
 * Checks only whether g_engineContext is set; std::exit still runs static destructors.
 */
#include "AssetHandle.hpp"
#include <cstdlib>
#include "ApplicationBox.hpp"
#include "EngineContext.hpp"

namespace orb::detail
{
	void CheckEngineForHandle(const StringView boxText)
	{
		if (g_engineContext)
		{
			return;
		}
		ShowApplicationNoticeBox(boxText);
		std::exit(-1);
	}
} // namespace orb::detail
