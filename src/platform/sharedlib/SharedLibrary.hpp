#pragma once
// Optional system libraries opened at run time by their soname. A library a test marks absent never opens,
// so the callers' fallbacks run as on a system without it.
#include <string_view>

namespace orb::platform
{
	class SharedLibrary
	{
	public:
		SharedLibrary() = default;
		// Opens the library now; see isOpen.
		explicit SharedLibrary(const char* soname);
		~SharedLibrary();
		SharedLibrary(const SharedLibrary&) = delete;
		SharedLibrary& operator=(const SharedLibrary&) = delete;

		[[nodiscard]] bool isOpen() const noexcept { return m_handle != nullptr; }
		// Null when the library is not open or lacks the symbol.
		[[nodiscard]] void* symbol(const char* name) const;

		// Looks the symbol up as the caller's function-pointer type; false when it is missing.
		template <class Function> bool bind(Function& function, const char* name) const
		{
			function = reinterpret_cast<Function>(symbol(name));
			return function != nullptr;
		}

	private:
		void* m_handle = nullptr;
	};

	// Test control: while set, the soname does not open (libraries already open stay open).
	void SetSharedLibraryAbsent(std::string_view soname, bool absent);
	[[nodiscard]] bool IsSharedLibraryAbsent(std::string_view soname);
} // namespace orb::platform
