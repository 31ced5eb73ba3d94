/*
 * Keeps a scrolling on-screen log. add() cuts text into lines of code points paired with their
 * advances, wrapping at the scene width and discarding the oldest line once too many are held.
 * draw() renders the lines from the top, each over a dark offset copy, then any editing text on a
 * white box in the top-left corner. m_mutex covers the lines and limits for add(), draw(), clear()
 * and the test getters; add() and draw() do nothing until init() has made the font.
 */
#include "CPrint.hpp"
#include "DrawableText.hpp"
#include "foundation/Error.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/ScopedRenderStates2D.hpp"
#include "graphics/ScopedViewport2D.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"
#include "runtime/Scene.hpp"

namespace orb
{
	IOrbakPrint* IOrbakPrint::Create() { return new CPrint(); }

	namespace
	{
		[[nodiscard]] String LineText(const CPrint::PrintLine& line)
		{
			String text;
			text.reserve(line.size());
			for (const auto& [codePoint, advance] : line)
			{
				text.push_back(codePoint);
			}
			return text;
		}
	} // namespace

	CPrint::CPrint() = default;

	CPrint::~CPrint()
	{
		LOG_TRACE(U"CPrint::~CPrint()");
	}

	void CPrint::init()
	{
		LOG_TRACE(U"CPrint::init()");
		m_font = std::make_unique<Font>(16, Typeface::Medium, FontStyle::Default);
		if (m_font->isEmpty())
		{
			throw EngineError{U"Loading Font for Print failed"};
		}
		LOG_INFO(U"ℹ️ CPrint initialized");
	}

	// Runs with m_mutex held; keeps at most m_maxLineCount lines by dropping the oldest, and
	// restarts the running width.
	void CPrint::startLine()
	{
		m_lines.emplace_back();
		if (m_lines.size() > m_maxLineCount)
		{
			m_lines.erase(m_lines.begin());
		}
		m_currentLineWidth = 0;
	}

	void CPrint::add(const String& text)
	{
		// Before init there is no font to measure with: nothing can be shown.
		if (!m_font)
		{
			return;
		}
		std::lock_guard lock{m_mutex};
		// Limits follow the current scene on each call: an 800 by 600 scene with 20-pixel lines
		// gives 780 pixels of width and (600 - 20) / 20 + 1 = 30 lines, one more than fits below
		// the margin.
		m_maxLineWidth = std::max(40, Scene::Width() - 20);
		const int32 lineHeight = m_font->height();
		m_maxLineCount = uint64(std::max(1, (lineHeight > 0) ? (Scene::Height() - 20) / lineHeight : 1)) + 1;
		const Array<int32> advances = (*m_font)(text).getXAdvances();

		// Every call opens a fresh line, so two add() calls never share one.
		startLine();
		for (size_t i = 0; i < text.size(); ++i)
		{
			const char32 c = text[i];
			const int32 advance = (i < advances.size()) ? advances[i] : 0;
			if (c == U'\n')
			{
				// Not kept in the line: drawn, it would move the rest of the line down onto the next one.
				startLine();
				continue;
			}
			// Wraps before the code point that would overflow: at a width of 775 out of 780, an
			// advance of 10 moves to a new line.
			if (m_currentLineWidth + advance > m_maxLineWidth)
			{
				startLine();
			}
			m_lines.back().emplace_back(c, advance);
			m_currentLineWidth += advance;
		}
	}

	void CPrint::draw()
	{
		if (!m_font)
		{
			return;
		}
		const ScopedRenderStates2D states{BlendState::GetPreset(0), RasterizerState::GetPreset(2),
		                                  SamplerState::GetPreset(7)};
		const ScopedViewport2D viewport{0, 0, Scene::Size()};

		// The whole of the font's work happens under the lock: add() may render glyphs into the same atlas
		// from another thread.
		std::lock_guard lock{m_mutex};
		const int32 lineHeight = m_font->height();
		// A full list is drawn 20 pixels higher so that its extra line still shows at the bottom.
		const double shift = (m_lines.size() == m_maxLineCount) ? -20.0 : 0.0;
		for (size_t k = 0; k < m_lines.size(); ++k)
		{
			const DrawableText text = (*m_font)(LineText(m_lines[k]));
			const double y = double(k) * lineHeight;
			// The black copy, 0.85 pixels right and down, is drawn first, leaving the white text
			// on top of it as a shadow.
			text.draw(Vec2{10.85, y + 8.85 + shift}, ColorF{0, 0, 0, 1});
			text.draw(Vec2{10, y + 8 + shift}, ColorF{1, 1, 1, 1});
		}

		if (!m_editingText.isEmpty())
		{
			const DrawableText editing = (*m_font)(m_editingText);
			const RectF r = editing.region(Vec2{1, 1});
			if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
			{
				renderer->addRect(FloatRect{r.x, r.y, r.x + r.w, r.y + r.h}, ColorF{1, 1, 1, 1}.toFloat4());
			}
			editing.draw(Vec2{1, 1}, ColorF{0, 0, 0, 1});
		}
	}

	void CPrint::clear()
	{
		std::lock_guard lock{m_mutex};
		m_lines.clear();
		m_currentLineWidth = 0;
	}

	void CPrint::setEditingText(const String& text)
	{
		m_editingText = text;
	}

	Array<String> CPrint::getLinesForTest() const
	{
		std::lock_guard lock{m_mutex};
		Array<String> lines;
		for (const auto& line : m_lines)
		{
			lines.push_back(LineText(line));
		}
		return lines;
	}

	uint64 CPrint::getMaxLineCountForTest() const
	{
		std::lock_guard lock{m_mutex};
		return m_maxLineCount;
	}

	int32 CPrint::getMaxLineWidthForTest() const
	{
		std::lock_guard lock{m_mutex};
		return m_maxLineWidth;
	}
} // namespace orb
