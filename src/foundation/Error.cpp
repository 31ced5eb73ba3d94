#include "Error.hpp"

namespace orb
{
	Error::Error(const StringView message) : m_message{message} {}

	// Out of line, so that the vtable lives in one translation unit.
	Error::~Error() = default;
} // namespace orb
