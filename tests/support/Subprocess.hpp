#pragma once
// Runs a test program and collects its exit code and output.
#include <string>
#include <vector>

namespace orbtest
{
	struct ProcessResult
	{
		int exitCode = -1000;
		std::string out;
		std::string err;
	};

	// env entries are "NAME=value", added to the current environment.
	// An empty workingDirectory keeps the current one.
	ProcessResult RunProgram(const std::string& path, const std::vector<std::string>& env = {}, int timeoutSeconds = 60,
		const std::string& workingDirectory = {});
}
