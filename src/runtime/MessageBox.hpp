#pragma once
#include "foundation/String.hpp"

namespace orb
{
	enum class MessageBoxStyle : int32
	{
		Default = 0,
		Info = 1,
		Warning = 2,
		Error = 3,
		Question = 4,
	};

	enum class MessageBoxButtons : int32
	{
		OK = 0,
		OKCancel = 1,
		YesNo = 2,
	};

	enum class MessageBoxSelection : int32
	{
		OK = 0,
		Cancel = 1,
		Yes = 2,
		No = 3,
		// No answer: no box was shown, or it gave something else.
		None = 4,
	};

	namespace System
	{
		// Shows nothing and returns None while the window is fullscreen. The box runs on a thread of its own
		// while the caller waits, so the window thread keeps pumping messages.
		MessageBoxSelection ShowMessageBox(const String& title, const String& text, MessageBoxStyle style,
		                                   MessageBoxButtons buttons);
	} // namespace System

	namespace detail
	{
		// ShowMessageBox with the window's fullscreen state given.
		MessageBoxSelection ShowMessageBox(const String& title, const String& text, MessageBoxStyle style,
		                                   MessageBoxButtons buttons, bool fullscreen);
	} // namespace detail
} // namespace orb
