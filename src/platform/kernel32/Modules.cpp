/*
 * Emulates library loading with an in-process table of named modules, each holding built-in
 * exports, test-registered exports and absence flags. LoadLibraryExW finds a record by a
 * normalised key and hands out the record's address as the HMODULE, counting references;
 * GetProcAddress and FreeLibrary map a handle back by scanning the table. All access goes through
 * TableMutex, and the records sit in a deque that only grows, so handles stay valid while the test
 * controls add modules, mark them absent or reset them.
 */
#include "platform/kernel32/Modules.hpp"
#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>
#include "platform/user32/User32.hpp"
#include "platform/d3d11/D3D11.hpp"
#include "platform/WideText.hpp"
#include "platform/mediafoundation/MediaFoundation.hpp"
#include "platform/xaudio2/XAudio2.hpp"
#include "platform/xinput/XInput.hpp"
#include "platform/imm32/Imm.hpp"

namespace
{
	struct Export
	{
		std::string_view name;
		FARPROC address;
	};

	struct BuiltinModule
	{
		std::string_view name;
		std::vector<Export> exports;
	};

	// The system libraries that exist here. A platform unit that implements an exported function adds it to
	// its module's row, so the linker keeps it.
	std::vector<BuiltinModule> BuiltinModules()
	{
		std::vector<BuiltinModule> modules{
			{"d3d11.dll", {{"D3D11CreateDevice", reinterpret_cast<FARPROC>(&D3D11CreateDevice)}}},
			{"dxgi.dll", {{"CreateDXGIFactory1", reinterpret_cast<FARPROC>(&CreateDXGIFactory1)}}},
			{"xaudio2_8.dll", {{"XAudio2Create", reinterpret_cast<FARPROC>(&XAudio2Create)}}},
			{"xinput1_4.dll",
			 {{"XInputGetState", reinterpret_cast<FARPROC>(&XInputGetState)},
			  {"XInputSetState", reinterpret_cast<FARPROC>(&XInputSetState)}}},
			{"imm32.dll",
			 {{"ImmGetContext", reinterpret_cast<FARPROC>(&ImmGetContext)},
			  {"ImmAssociateContext", reinterpret_cast<FARPROC>(&ImmAssociateContext)},
			  {"ImmGetCompositionStringW", reinterpret_cast<FARPROC>(&ImmGetCompositionStringW)}}},
			{"user32.dll", {{"SetThreadDpiAwarenessContext", reinterpret_cast<FARPROC>(&::SetThreadDpiAwarenessContext)}}},
			{"mfplat.dll", {}},
			{"mf.dll", {}},
			{"mfreadwrite.dll", {}},
		};
		std::size_t count = 0;
		const auto* exports = orb::platform::MediaFoundationExports(count);
		// Each Media Foundation export joins the row whose name equals its module text exactly; an
		// export whose module names no row is dropped.
		for (std::size_t i = 0; i < count; ++i)
		{
			for (auto& m : modules)
			{
				if (m.name == exports[i].module)
				{
					m.exports.push_back({exports[i].name, exports[i].address});
				}
			}
		}
		return modules;
	}

	// builtin marks rows from BuiltinModules; absent blocks LoadLibraryExW; references counts
	// loads not yet freed. A module added by a test control starts absent and not builtin, so it
	// becomes loadable only once it has a registered export.
	struct Module
	{
		std::string name;
		std::vector<Export> builtinExports;
		std::vector<std::pair<std::string, FARPROC>> registeredExports;
		std::unordered_set<std::string> absentFunctions;
		bool builtin = false;
		bool absent = false;
		int references = 0;
	};

	std::mutex& TableMutex()
	{
		static std::mutex mutex;
		return mutex;
	}

	// Records are never erased, so a handle (a record's address) stays valid for the whole run.
	std::deque<Module>& Table()
	{
		// Filled from BuiltinModules on first use; the built-in records come first, present and
		// with no references.
		static std::deque<Module> table = [] {
			std::deque<Module> t;
			for (auto& m : BuiltinModules())
			{
				t.push_back(Module{std::string{m.name}, std::move(m.exports), {}, {}, true, false, 0});
			}
			return t;
		}();
		return table;
	}

	std::string Lower(std::string_view s)
	{
		std::string out{s};
		std::transform(out.begin(), out.end(), out.begin(),
			[](const unsigned char c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c); });
		return out;
	}

	std::string ModuleKey(const std::string_view name)
	{
		std::string key = Lower(name);
		// Example: "XInput1_4" becomes "xinput1_4.dll", "D3D11.DLL" only lowercases, and a name
		// with any dot, such as "foo.bar", gets no suffix.
		if (key.find('.') == std::string::npos)
		{
			key += ".dll";
		}
		return key;
	}

	Module* Find(const std::string_view name)
	{
		const std::string key = ModuleKey(name);
		for (auto& m : Table())
		{
			if (m.name == key)
			{
				return &m;
			}
		}
		return nullptr;
	}

	Module& FindOrAdd(const std::string_view name)
	{
		if (Module* m = Find(name))
		{
			return *m;
		}
		// A module the table lacks is added absent and not builtin, so a test control naming an
		// unknown module creates it without making it loadable.
		Table().push_back(Module{ModuleKey(name), {}, {}, {}, false, true, 0});
		return Table().back();
	}

	Module* FromHandle(const HMODULE handle)
	{
		for (auto& m : Table())
		{
			// The handle is compared with each record's address, not dereferenced, so an unknown
			// handle yields null instead of a read through it.
			if (reinterpret_cast<HMODULE>(&m) == handle)
			{
				return &m;
			}
		}
		return nullptr;
	}

	// Loadable only when not marked absent and either built in or given at least one registered
	// export.
	bool Present(const Module& m) { return !m.absent && (m.builtin || !m.registeredExports.empty()); }
}

HMODULE LoadLibraryExW(const LPCWSTR name, HANDLE, DWORD)
{
	if (name == nullptr)
	{
		return nullptr;
	}
	const std::string utf8 = orb::platform::Utf16ToUtf8({name, orb::platform::WideLength(name)});
	// A slash, backslash or colon marks a directory or drive part, and such names never load.
	if (utf8.find_first_of("/\\:") != std::string::npos)
	{
		return nullptr;
	}
	std::lock_guard lock{TableMutex()};
	Module* m = Find(utf8);
	if (!m || !Present(*m))
	{
		return nullptr;
	}
	// Each success adds a reference that FreeLibrary removes; GetProcAddress refuses a handle
	// whose count has fallen to zero.
	++m->references;
	return reinterpret_cast<HMODULE>(m);
}

FARPROC GetProcAddress(const HMODULE module, const LPCSTR name)
{
	// Names below 0x10000 are ordinals, which the table does not have.
	if (name == nullptr || reinterpret_cast<std::uintptr_t>(name) < 0x10000)
	{
		return nullptr;
	}
	const std::string_view function{name};
	std::lock_guard lock{TableMutex()};
	const Module* m = FromHandle(module);
	// A function marked absent hides both the registered and the built-in export of that name. The
	// module's own absent flag is not checked here, so a handle already loaded keeps working after
	// the module is marked absent.
	if (!m || m->references <= 0 || m->absentFunctions.contains(std::string{function}))
	{
		return nullptr;
	}
	// Registered exports are searched first, so a test registration overrides a built-in export of
	// the same name.
	for (const auto& [n, address] : m->registeredExports)
	{
		if (n == function)
		{
			return address;
		}
	}
	for (const auto& e : m->builtinExports)
	{
		if (e.name == function)
		{
			return e.address;
		}
	}
	return nullptr;
}

BOOL FreeLibrary(const HMODULE module)
{
	std::lock_guard lock{TableMutex()};
	Module* m = FromHandle(module);
	// Freeing more times than loaded returns FALSE and leaves the count at zero.
	if (!m || m->references <= 0)
	{
		return FALSE;
	}
	--m->references;
	return TRUE;
}

namespace orb::platform
{
	void SetModuleAbsent(const std::string_view module, const bool absent)
	{
		std::lock_guard lock{TableMutex()};
		FindOrAdd(module).absent = absent;
	}

	void SetModuleFunctionAbsent(const std::string_view module, const std::string_view function, const bool absent)
	{
		std::lock_guard lock{TableMutex()};
		auto& set = FindOrAdd(module).absentFunctions;
		if (absent)
		{
			set.insert(std::string{function});
		}
		else
		{
			set.erase(std::string{function});
		}
	}

	void RegisterModuleFunction(const std::string_view module, const std::string_view function, const FARPROC address)
	{
		std::lock_guard lock{TableMutex()};
		Module& m = FindOrAdd(module);
		// Only non-builtin modules have absent cleared here, so a built-in module marked absent
		// stays unloadable after a registration.
		if (!m.builtin)
		{
			m.absent = false;
		}
		for (auto& [n, a] : m.registeredExports)
		{
			if (n == function)
			{
				// Registering a name again replaces its address in place instead of adding a
				// second entry.
				a = address;
				return;
			}
		}
		m.registeredExports.emplace_back(std::string{function}, address);
	}

	void ResetModuleTable()
	{
		std::lock_guard lock{TableMutex()};
		for (auto& m : Table())
		{
			m.registeredExports.clear();
			m.absentFunctions.clear();
			// Added modules become absent again but stay in the table, so their handles remain
			// addresses of live records; built-in ones become present.
			m.absent = !m.builtin;
			m.references = 0;
		}
	}
}
