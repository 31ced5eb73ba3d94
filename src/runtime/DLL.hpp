#pragma once
#include <type_traits>
#include "platform/Windows.hpp"

namespace orb::DLL
{
	// Loads a library from the system folder only; null when it is not there (nothing is logged).
	[[nodiscard]] HMODULE LoadSystemLibrary(const char16_t* library);

	namespace detail
	{
		// A looked-up function address that converts to whatever function-pointer type the caller needs.
		class FunctionAddress
		{
		public:
			template <class Pointer>
			requires std::is_function_v<std::remove_pointer_t<Pointer>>
			operator Pointer() const noexcept { return reinterpret_cast<Pointer>(m_address); }

		protected:
			explicit FunctionAddress(const FARPROC address) noexcept : m_address{address} {}
			FARPROC m_address;
		};
	} // namespace detail

	// For a function the caller cannot do without: a missing one throws EngineError.
	class GetFunction : public detail::FunctionAddress
	{
	public:
		GetFunction(HMODULE module, const char* name);
	};

	// For an optional function: null when it is missing.
	class GetFunctionNoThrow : public detail::FunctionAddress
	{
	public:
		GetFunctionNoThrow(HMODULE module, const char* name);
	};
} // namespace orb::DLL
