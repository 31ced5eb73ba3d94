/*
 * Implements ole32 object creation over a fixed table that maps each known class id to its
 * factory, plus task memory on malloc and free. CoCreateInstance ignores the context argument,
 * refuses aggregation and passes the requested interface straight to the matching factory.
 */
#include "ComClasses.hpp"
#include <cstdlib>
#include "platform/comdlg32/FileDialog.hpp"
#include "platform/sapi/Sapi.hpp"
#include "platform/xaudio2/XAudio2_7.hpp"

namespace
{
	struct ComClass
	{
		const CLSID* clsid;
		HRESULT (*create)(REFIID riid, void** object);
	};

	// Referenced directly, so that the static library keeps every class's object file.
	constexpr ComClass Classes[] = {
	    {&CLSID_FileOpenDialog, &orb::platform::CreateFileOpenDialog},
	    {&CLSID_FileSaveDialog, &orb::platform::CreateFileSaveDialog},
	    {&CLSID_SpVoice, &orb::platform::CreateSpVoice},
	    {&CLSID_SpObjectTokenCategory, &orb::platform::CreateSpObjectTokenCategory},
	    {&xaudio2_7::CLSID_XAudio2, &orb::platform::CreateXAudio2_7},
	};
} // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* const outer, DWORD, REFIID riid, void** const object)
{
	if (!object)
	{
		return E_POINTER;
	}
	*object = nullptr;
	if (outer)
	{
		return CLASS_E_NOAGGREGATION;
	}
	for (const ComClass& c : Classes)
	{
		if (*c.clsid == clsid)
		{
			return c.create(riid, object);
		}
	}
	return REGDB_E_CLASSNOTREG;
}

// Zero bytes are rounded up to one, so a zero-size request still gets a pointer that CoTaskMemFree
// can release.
void* CoTaskMemAlloc(const std::size_t bytes)
{
	return std::malloc(bytes ? bytes : 1);
}

void CoTaskMemFree(void* const memory)
{
	std::free(memory);
}
