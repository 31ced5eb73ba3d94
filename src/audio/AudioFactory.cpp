// The slot-15 factory: the XAudio2 back-end that has an output device, else the silent one.
#include <memory>
#include "CAudio_Null.hpp"
#include "CAudio_X27.hpp"
#include "CAudio_X28.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/kernel32/Modules.hpp"

namespace orb
{
	IOrbakAudio* IOrbakAudio::Create()
	{
		::CoInitialize(nullptr);
		std::unique_ptr<IOrbakAudio> audio;
		if (HMODULE module = ::LoadLibraryExW(u"xaudio2_8.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
		{
			::FreeLibrary(module);
			audio = std::make_unique<CAudio_X28>();
		}
		else
		{
			audio = std::make_unique<CAudio_X27>();
		}
		if (audio->hasAudioDevice())
		{
			return audio.release();
		}
		audio.reset();
		return new CAudio_Null();
	}
}
