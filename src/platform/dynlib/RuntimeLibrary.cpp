/*
 * Opens optional shared libraries with dlopen unless their soname is in a process-wide absent set,
 * and looks symbols up in the handle it got. One mutex guards the set, so tests can mark names
 * absent or present from any thread.
 */
#include "RuntimeLibrary.hpp"
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <string>

namespace orb::platform
{
	namespace
	{
		std::mutex g_mutex;

		// A function-local static. std::less<> lets find take a string_view without building a
		// string.
		std::set<std::string, std::less<>>& Absent()
		{
			static std::set<std::string, std::less<>> absent;
			return absent;
		}
	} // namespace

	RuntimeLibrary::RuntimeLibrary(const char* soname)
	{
		if (!IsAbsent(soname))
		{
			// RTLD_NOW resolves every symbol at open, so a missing dependency makes the handle
			// null here instead of failing at a later call. RTLD_LOCAL keeps the library's symbols
			// from resolving other libraries.
			m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
		}
	}

	RuntimeLibrary::~RuntimeLibrary()
	{
		if (m_handle)
		{
			::dlclose(m_handle);
		}
	}

	void* RuntimeLibrary::symbol(const char* name) const noexcept
	{
		return m_handle ? ::dlsym(m_handle, name) : nullptr;
	}

	void RuntimeLibrary::SetAbsent(const std::string_view soname, const bool absent)
	{
		std::lock_guard lock{g_mutex};
		if (absent)
		{
			Absent().emplace(soname);
		}
		else if (const auto it = Absent().find(soname); it != Absent().end())
		{
			Absent().erase(it);
		}
	}

	bool RuntimeLibrary::IsAbsent(const std::string_view soname)
	{
		std::lock_guard lock{g_mutex};
		return Absent().find(soname) != Absent().end();
	}
} // namespace orb::platform
