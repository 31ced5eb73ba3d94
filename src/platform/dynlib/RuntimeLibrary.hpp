#pragma once
// Optional system libraries opened at run time by soname, so that the engine runs (degraded) where they are not
// installed. Tests can make a library absent, whether or not it was opened before.
#include <string_view>

namespace orb::platform
{
	class RuntimeLibrary
	{
	public:
		// Not open when the library is absent, missing or fails to load.
		explicit RuntimeLibrary(const char* soname);
		~RuntimeLibrary();
		RuntimeLibrary(const RuntimeLibrary&) = delete;
		RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

		[[nodiscard]] bool isOpen() const noexcept { return m_handle != nullptr; }
		// Null when not open or not exported.
		[[nodiscard]] void* symbol(const char* name) const noexcept;
		// Stores the function's address in `function`; false when missing.
		template <class F> bool bind(F*& function, const char* name) const noexcept
		{
			function = reinterpret_cast<F*>(symbol(name));
			return function != nullptr;
		}

		// Test control: while absent, a library does not open, and IsAbsent reports it to holders opened before.
		static void SetAbsent(std::string_view soname, bool absent);
		[[nodiscard]] static bool IsAbsent(std::string_view soname);

	private:
		void* m_handle = nullptr;
	};
} // namespace orb::platform
