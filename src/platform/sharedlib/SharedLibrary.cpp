/*
 * Wraps dlopen, dlsym and dlclose for optional libraries, and keeps a process-wide set of sonames
 * that tests mark absent. The constructor checks that set before opening, so a marked library
 * never gets a handle and every symbol lookup on it returns null.
 */
#include "platform/sharedlib/SharedLibrary.hpp"
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <string>

namespace orb::platform
{
	namespace
	{
		struct AbsentSet
		{
			std::mutex mutex;
			// The transparent comparator lets string_view sonames be looked up without building a
			// std::string.
			std::set<std::string, std::less<>> names;
		};

		AbsentSet& Absent()
		{
			// A function-local static is built on first use, so calls made during other files'
			// static initialisation still find the set.
			static AbsentSet set;
			return set;
		}

	} // namespace

	bool IsSharedLibraryAbsent(const std::string_view soname)
	{
		std::lock_guard lock{Absent().mutex};
		return Absent().names.contains(soname);
	}

	SharedLibrary::SharedLibrary(const char* soname)
	{
		if (soname && !IsSharedLibraryAbsent(soname))
		{
			// RTLD_NOW resolves every symbol at open, so a library with unresolved symbols fails
			// here rather than at a later call. RTLD_LOCAL keeps its symbols out of the global
			// namespace.
			m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
		}
	}

	SharedLibrary::~SharedLibrary()
	{
		if (m_handle)
		{
			::dlclose(m_handle);
		}
	}

	void* SharedLibrary::symbol(const char* name) const { return m_handle ? ::dlsym(m_handle, name) : nullptr; }

	void SetSharedLibraryAbsent(const std::string_view soname, const bool absent)
	{
		std::lock_guard lock{Absent().mutex};
		if (absent)
		{
			Absent().names.emplace(soname);
		}
		else if (const auto it = Absent().names.find(soname); it != Absent().names.end())
		{
			Absent().names.erase(it);
		}
	}
} // namespace orb::platform
