#pragma once
// A script host initialised in a fresh temporary directory, and helpers that write script files and run
// script functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <angelscript.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"

namespace orb::test
{
	class ScriptHostTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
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

		CScript host;
		std::filesystem::path m_dir;
		std::filesystem::path m_previous;
	};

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
