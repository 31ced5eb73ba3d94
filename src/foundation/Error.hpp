#pragma once
#include "String.hpp"

namespace orb
{
	// Fatal problem of a public function: wrong arguments or a failed operation. Deliberately not a
	// std::exception, so that engine errors and library errors are told apart where they are caught.
	class Error
	{
	public:
		Error() = default;
		explicit Error(StringView message);
		Error(const Error&) = default;
		Error(Error&&) noexcept = default;
		Error& operator=(const Error&) = default;
		Error& operator=(Error&&) noexcept = default;
		virtual ~Error();

		[[nodiscard]] const String& what() const noexcept { return m_message; }

	protected:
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
} // namespace orb
