/*
 * Loads Windows system libraries and looks up exported functions, logging each step. Both lookup
 * wrappers call GetProcAddress in their initializer and log the name with the resulting pointer.
 * GetFunction then throws EngineError when the pointer is null, while GetFunctionNoThrow keeps the
 * null for the caller to test.
 */
#include "DLL.hpp"
#include <fmt/format.h>
#include <string>
#include "Logger.hpp"
#include "foundation/Error.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/Modules.hpp"
#include "platform/WideText.hpp"

namespace orb::DLL
{
	namespace
	{
		// Function names are narrow text; the pointer is "0x" and lower-case hex digits without leading zeros.
		String FunctionTrace(const StringView prefix, const char* name, const FARPROC address)
		{
			const std::string pointer = fmt::format("{}", reinterpret_cast<const void*>(address));
			return String{prefix} + Unicode::Widen(name) + U"`) p = " + Unicode::WidenAscii(pointer);
		}
	} // namespace

	HMODULE LoadSystemLibrary(const char16_t* library)
	{
		// The length is needed only to build the view that is logged.
		const std::u16string_view name{library, platform::WideLength(library)};
		LOG_TRACE(U"DLL::LoadSystemLibrary(library = `" + Unicode::FromWstring(name) + U"`)");
		return ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
	}

	GetFunction::GetFunction(const HMODULE module, const char* name) : FunctionAddress{::GetProcAddress(module, name)}
	{
		// Logged before the null check, so a failed lookup is traced with its null pointer too.
		LOG_TRACE(FunctionTrace(U"DLL::GetFunction::GetFunction(name = `", name, m_address));
		if (!m_address)
		{
			throw EngineError{U"Failed to get function: `" + Unicode::Widen(name) + U"`"};
		}
	}

	GetFunctionNoThrow::GetFunctionNoThrow(const HMODULE module, const char* name)
	    : FunctionAddress{::GetProcAddress(module, name)}
	{
		LOG_TRACE(FunctionTrace(U"DLL::GetFunctionNoThrow::GetFunctionNoThrow(name = `", name, m_address));
	}
} // namespace orb::DLL
