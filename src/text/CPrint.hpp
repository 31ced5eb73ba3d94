#pragma once
#include <memory>
#include <mutex>
#include <utility>
#include "Font.hpp"
#include "IOrbakPrint.hpp"
#include "foundation/Array.hpp"

namespace orb
{
	class CPrint final : public IOrbakPrint
	{
	public:
		// One displayed line: each code point with the advance it takes.
		using PrintLine = Array<std::pair<char32, int32>>;

		CPrint();
		~CPrint() override;
		void init() override;
		void add(const String& text) override;
		void draw() override;
		void clear() override;
		void setEditingText(const String& text) override;

		// Tests: the lines as they would be drawn, oldest first, and the limits the last text set.
		[[nodiscard]] Array<String> getLinesForTest() const;
		[[nodiscard]] uint64 getMaxLineCountForTest() const;
		[[nodiscard]] int32 getMaxLineWidthForTest() const;

	private:
		void startLine();

		std::unique_ptr<Font> m_font;
		mutable std::mutex m_mutex;
		uint64 m_maxLineCount = 6;
		int32 m_maxLineWidth = 800;
		int32 m_currentLineWidth = 0;
		Array<PrintLine> m_lines;
		String m_editingText;
	};
} // namespace orb
