#pragma once
#include "String.hpp"

namespace orb
{
	// The engine's exception; deliberately not derived from std::exception.
	class Error
	{
	public:
		explicit Error(StringView message) : m_message{message} {}
		virtual ~Error() = default;

		[[nodiscard]] const String& what() const noexcept { return m_message; }

	private:
		String m_message;
	};

	// A failure while the engine sets itself up.
	class EngineError : public Error
	{
	public:
		using Error::Error;
	};

	// Text that cannot be parsed.
	class ParseError : public Error
	{
	public:
		using Error::Error;
	};
}
