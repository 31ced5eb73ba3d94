#pragma once
#include <utility>
#include "foundation/Array.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakTextInput
	{
	public:
		static IOrbakTextInput* Create();

		virtual ~IOrbakTextInput() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		// Window thread: one character message's code.
		virtual void pushChar(uint32 code) = 0;
		// This frame's characters; U+007F stands for the Delete key.
		[[nodiscard]] virtual const String& getChars() const = 0;
		// The text being composed; asking for it takes it off the print overlay from the next frame on.
		virtual const String& getEditingText() = 0;
		virtual void enableIME(bool enabled) = 0;
		[[nodiscard]] virtual const Array<String>& getCandidates() const = 0;
		// {cursor, length of the target clause} within the editing text.
		[[nodiscard]] virtual std::pair<int32, int32> getCandidateState() const = 0;
	};
}
