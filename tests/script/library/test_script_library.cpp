// The script library's messages on a bare engine, in a process that loads nothing else: the engine's own processes
// load a library that registers printf types, after which glibc prints from a copy of the arguments and hides a
// second print of one argument list.
#include <angelscript.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
	void Collect(const AngelScript::asSMessageInfo* message, void* messages)
	{
		static_cast<std::vector<std::string>*>(messages)->push_back(message->message);
	}

	std::vector<std::string> BuildMessages(const std::string& code)
	{
		std::vector<std::string> messages;
		AngelScript::asIScriptEngine* engine = AngelScript::asCreateScriptEngine();
		engine->SetMessageCallback(asFUNCTION(Collect), &messages, AngelScript::asCALL_CDECL);
		AngelScript::asIScriptModule* module = engine->GetModule("main", AngelScript::asGM_ALWAYS_CREATE);
		module->AddScriptSection("main", code.data(), code.size());
		module->Build();
		engine->ShutDownAndRelease();
		return messages;
	}

	std::string Named(std::string text, const std::string& name)
	{
		for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + name.size()))
		{
			text.replace(at, 1, name);
		}
		return text;
	}
} // namespace

// A message longer than the library's first buffer of 1,024 bytes is printed a second time into a larger one.
TEST(ScriptLibraryTest, MessagesLongerThanTheFirstBufferHoldTheirArguments)
{
	const struct
	{
		const char* code;    // "@" stands for the name
		const char* message; // one of those the build gives
	} cases[] = {
	    {"int Main() { return @; }", "No matching symbol '@'"},
	    {"class B { void @() { nothing; } } class D : B {}", "Compiling void B::@()"},
	    {"class @ {} int Main() { @ c; int i = c; return i; }", "Can't implicitly convert from '@&' to 'int'."},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.code);
		for (const std::size_t length : {1100u, 5000u})
		{
			SCOPED_TRACE(length);
			const std::string name = "v" + std::string(length - 1, 'x');
			const std::vector<std::string> messages = BuildMessages(Named(c.code, name));
			EXPECT_NE(std::find(messages.begin(), messages.end(), Named(c.message, name)), messages.end());
		}
	}
}
