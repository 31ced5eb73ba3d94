/*
 * Attaches a console to the process and redirects stdout and stdin to it until it is closed.
 */
#pragma once
#include <cstdio>
#include "IOrbakConsole.hpp"

namespace orb
{
	class CConsole final : public IOrbakConsole
	{
	public:
		CConsole();
		~CConsole() override;
		void open() override;
		void close() override;

	private:
		std::FILE* m_output = nullptr;
		std::FILE* m_input = nullptr;
		bool m_opened = false;
	};
}
