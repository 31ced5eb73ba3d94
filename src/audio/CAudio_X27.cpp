#include "CAudio_X27.hpp"
#include "platform/ole32/ComClasses.hpp"

namespace orb
{
	namespace
	{
		constexpr CLSID CLSID_XAudio2_27{0x5A508685, 0xA254, 0x4FBA, {0x9B, 0x82, 0x9A, 0x24, 0xB0, 0x03, 0x06, 0xAF}};
		constexpr IID IID_IXAudio2_27{0x8BCF1F58, 0x9FE7, 0x4583, {0x8A, 0xC6, 0xE2, 0xAD, 0xC4, 0x65, 0xC8, 0xBB}};

		// The 2.7 engine is reached only through its class; its interfaces are not declared here, so whatever the
		// class table gives back is let go and the back-end stays without an engine.
		IXAudio2* CreateEngine27()
		{
			IUnknown* engine = nullptr;
			if (::CoCreateInstance(CLSID_XAudio2_27, nullptr, CLSCTX_INPROC_SERVER, IID_IXAudio2_27,
			                       reinterpret_cast<void**>(&engine)) >= 0 &&
			    engine)
			{
				engine->Release();
			}
			return nullptr;
		}
	} // namespace

	CAudio_X27::CAudio_X27() : CAudio_X28{CreateEngine27(), {U"CAudio_X27::init()", U"ℹ️ CAudio_X27 initialized", U"CAudio_X27::~CAudio_X27()"}} {}
}
