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

	// Starts a program (found on PATH when the name has no slash) with arguments; env entries are added to the
	// current environment (a bare NAME removes that variable). Returns the process id and the read ends of its
	// stdout and stderr, or -1.
	int SpawnProgram(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env,
		const std::string& workingDirectory, int& outFd, int& errFd);

	// As SpawnProgram, with stdout and stderr appended to the file: a program that writes much never blocks on a
	// pipe nobody reads.
	int SpawnProgramToFile(const std::string& path, const std::vector<std::string>& args,
		const std::vector<std::string>& env, const std::string& logFile);

	// env entries are "NAME=value", added to the current environment, or a bare NAME that removes the variable.
	// An empty workingDirectory keeps the current one. A program still running at the deadline is killed, and
	// its err says so.
	ProcessResult RunProgram(const std::string& path, const std::vector<std::string>& env = {}, int timeoutSeconds = 120,
		const std::string& workingDirectory = {});
}
