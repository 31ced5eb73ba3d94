#pragma once
// A script host initialised in a fresh temporary directory, and helpers that write script files, run script
// functions and evaluate snippets to the text Format gives of their result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <angelscript.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptFormat.hpp"

namespace orb::test
{
	// Base is the fixture the host runs beside (an engine with a renderer for GPU tests).
	template <class Base = ::testing::Test> class ScriptHostFixture : public Base
	{
	protected:
		void SetUp() override
		{
			Base::SetUp();
			m_previous = std::filesystem::current_path();
			m_dir = std::filesystem::temp_directory_path() /
			        ("orbak_script_" + std::to_string(::getpid()) + "_" +
			         ::testing::UnitTest::GetInstance()->current_test_info()->name());
			std::filesystem::remove_all(m_dir);
			std::filesystem::create_directories(m_dir);
			std::filesystem::current_path(m_dir);
			ASSERT_TRUE(host.init());
		}

		void TearDown() override
		{
			host.shutdown();
			std::filesystem::current_path(m_previous);
			std::filesystem::remove_all(m_dir);
			Base::TearDown();
		}

		// Writes bytes to a file below the test directory and returns its full path.
		std::string write(const std::string& name, const std::string& bytes) const
		{
			const auto path = m_dir / name;
			std::filesystem::create_directories(path.parent_path());
			std::ofstream{path, std::ios::binary} << bytes;
			return path.string();
		}

		struct Run
		{
			int state = -1;
			int result = 0;
			std::string exception;
		};

		// Runs "int Main()" (or the given declaration) of a compiled script.
		Run run(const AssetID id, const char32* declaration = U"int Main()")
		{
			Run run;
			AngelScript::asIScriptFunction* function = host.getFunction(id, declaration);
			if (!function)
			{
				return run;
			}
			AngelScript::asIScriptContext* context = host.getEngine()->CreateContext();
			context->Prepare(function);
			run.state = context->Execute();
			if (run.state == AngelScript::asEXECUTION_FINISHED)
			{
				run.result = static_cast<int>(context->GetReturnDWord());
			}
			else if (run.state == AngelScript::asEXECUTION_EXCEPTION)
			{
				run.exception = context->GetExceptionString();
			}
			context->Release();
			return run;
		}

		static String U32(const std::string& utf8) { return Unicode::FromUTF8(utf8); }

		// Compiles code (through a file, whose failed build keeps its messages); ID 0 and the messages in
		// `compileErrors` when it fails.
		AssetID compile(const std::string& code)
		{
			compileErrors.clear();
			const AssetID id = host.createFromFile(U32(write("snippet.as", code)), 0);
			if (host.isCompiled(id))
			{
				host.retrieveMessages();
				return id;
			}
			for (const String& m : host.getMessages(id))
			{
				compileErrors += m.toUTF8() + "\n";
			}
			host.release(id);
			return 0;
		}

		// Runs the function (a name or a declaration) of a compiled script on the script's own context, with
		// numbers for its parameters, and gives the text Format makes of its result, or the script exception.
		std::string call(const AssetID id, const std::string& function, const std::vector<double>& arguments = {})
		{
			AngelScript::asIScriptFunction* f = host.getFunction(id, U32(function));
			if (!f)
			{
				return "NO FUNCTION " + function;
			}
			AngelScript::asIScriptContext* context = host.getModuleData(id)->context;
			context->Prepare(f);
			for (AngelScript::asUINT i = 0; (i < arguments.size()) && (i < f->GetParamCount()); ++i)
			{
				int typeId = 0;
				f->GetParam(i, &typeId);
				if (typeId == AngelScript::asTYPEID_DOUBLE)
				{
					context->SetArgDouble(i, arguments[i]);
				}
				else if (typeId == AngelScript::asTYPEID_FLOAT)
				{
					context->SetArgFloat(i, static_cast<float>(arguments[i]));
				}
				else
				{
					context->SetArgQWord(i, static_cast<AngelScript::asQWORD>(static_cast<int64>(arguments[i])));
				}
			}
			const int state = context->Execute();
			if (state == AngelScript::asEXECUTION_EXCEPTION)
			{
				return context->GetExceptionString();
			}
			if (state != AngelScript::asEXECUTION_FINISHED)
			{
				return "STATE " + std::to_string(state);
			}
			const void* address = context->GetAddressOfReturnValue();
			const int32 typeId = f->GetReturnTypeId();
			return FormatScriptValue(&address, &typeId, 1).toUTF8();
		}

		// Compiles code holding a function Main (any signature) and evaluates it.
		std::string evaluate(const std::string& code, const std::vector<double>& arguments = {})
		{
			const AssetID id = compile(code);
			if (id == 0)
			{
				return "COMPILE ERROR " + compileErrors;
			}
			std::string text = call(id, "Main", arguments);
			host.release(id);
			return text;
		}

		// Format of one expression.
		std::string expression(const std::string& text) { return evaluate("String Main() { return Format(" + text + "); }"); }

		std::string compileErrors;

		// A snippet and the text it must give.
		struct Case
		{
			std::string code;
			std::string text;
		};

		// Each whole script (with a Main) against its text, the helpers prepended.
		void expectScripts(const std::vector<Case>& cases, const std::string& helpers = {},
		                   const std::vector<double>& arguments = {})
		{
			for (const Case& c : cases)
			{
				EXPECT_EQ(evaluate(helpers + c.code, arguments), c.text) << c.code;
			}
		}

		// Each expression against the text of its Format.
		void expectExpressions(const std::vector<Case>& cases)
		{
			for (const Case& c : cases)
			{
				EXPECT_EQ(expression(c.code), c.text) << c.code;
			}
		}

		CScript host;
		std::filesystem::path m_dir;
		std::filesystem::path m_previous;
	};

	using ScriptHostTest = ScriptHostFixture<>;

	inline std::vector<std::string> Utf8(const Array<String>& messages)
	{
		std::vector<std::string> out;
		for (const String& m : messages)
		{
			out.push_back(m.toUTF8());
		}
		return out;
	}
} // namespace orb::test
