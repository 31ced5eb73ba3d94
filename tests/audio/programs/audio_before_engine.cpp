// A program that makes a sound at static initialisation, before the engine exists: the notice box, then exit -1.
// Boxes are answered at once and written to stdout.
#include <Orbak.hpp>
#include <cstdio>
#include <string>
#include "platform/user32/MessageBox.hpp"

using namespace orb;

namespace
{
	// Installed before the sound below: both live in this file, initialised in order.
	const bool g_hooked = [] {
		platform::SetMessageBoxHook([](const std::string& caption, const std::string& text, UINT type) {
			std::printf("BOX[%s|%s|%u]\n", caption.c_str(), text.c_str(), type);
			std::fflush(stdout);
			return IDOK;
		});
		return true;
	}();

	const Audio g_early{Wave{Duration{0.1}}};
} // namespace

void Main()
{
	std::printf("MAIN\n");
	std::fflush(stdout);
}
