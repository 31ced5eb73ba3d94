#include "CAudio_X27.hpp"

namespace orb
{
	namespace
	{
		// The 2.7 engine is a COM class; it is initialised on any processor, and let go when that fails.
		xaudio2_7::IXAudio2* CreateEngine27()
		{
			xaudio2_7::IXAudio2* engine = nullptr;
			if (::CoCreateInstance(xaudio2_7::CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER,
			                       __uuidof(xaudio2_7::IXAudio2), reinterpret_cast<void**>(&engine)) < 0 ||
			    !engine)
			{
				return nullptr;
			}
			if (engine->Initialize(0, XAUDIO2_ANY_PROCESSOR) < 0)
			{
				engine->Release();
				return nullptr;
			}
			return engine;
		}
	} // namespace

	CAudio_X27::CAudio_X27()
	    : CAudio_XAudio2{nullptr, CreateEngine27(),
	                     {U"CAudio_X27::init()", U"ℹ️ CAudio_X27 initialized", U"CAudio_X27::~CAudio_X27()"}}
	{
	}
}
