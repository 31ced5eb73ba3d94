#include "CAudio_X28.hpp"
#include "platform/kernel32/Modules.hpp"

namespace orb
{
	namespace
	{
		using XAudio2CreateFunction = HRESULT (*)(IXAudio2**, UINT32, UINT32);

		// The module and the engine made from it; either is null when it could not be had.
		std::pair<HMODULE, IXAudio2*> CreateEngine28()
		{
			HMODULE module = ::LoadLibraryExW(u"xaudio2_8.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
			if (!module)
			{
				return {};
			}
			IXAudio2* engine = nullptr;
			const auto create = reinterpret_cast<XAudio2CreateFunction>(::GetProcAddress(module, "XAudio2Create"));
			if (!create || create(&engine, 0, XAUDIO2_DEFAULT_PROCESSOR) < 0)
			{
				engine = nullptr;
			}
			return {module, engine};
		}
	} // namespace

	CAudio_X28::CAudio_X28() : CAudio_X28{CreateEngine28()} {}

	CAudio_X28::CAudio_X28(const std::pair<HMODULE, IXAudio2*> made)
	    : CAudio_XAudio2{made.first, made.second,
	                     {U"CAudio_X28::init()", U"ℹ️ CAudio_X28 initialized", U"CAudio_X28::~CAudio_X28()"}}
	{
	}
}
