// The input-method layer over SDL's editing events: which messages a composition becomes and what the input
// context then answers.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>
#include "platform/imm32/Imm.hpp"

namespace
{
	// Makes a window handle from a plain number; each test uses its own number.
	HWND Window(const std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

	// Keeps only the message ids, so a whole sequence compares against one list.
	std::vector<UINT> Messages(const std::vector<MSG>& msgs)
	{
		std::vector<UINT> out;
		for (const MSG& m : msgs)
		{
			out.push_back(m.message);
		}
		return out;
	}

	// Reads the context's current composition string.
	std::u16string Composition(const HIMC context)
	{
		char16_t buffer[64]{};
		// The length argument is in bytes (128 here), and so is the return value, which the next
		// line halves into UTF-16 units: "🐈かん" gives 8 bytes and 4 units.
		const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, buffer, sizeof(buffer));
		return std::u16string(buffer, static_cast<std::size_t>(bytes) / 2);
	}
} // namespace

TEST(InputMethodLayer, EditingEventsStartUpdateAndEndAComposition)
{
	const HWND w = Window(0x5001);
	const HIMC context = ImmGetContext(w);
	ASSERT_NE(context, nullptr);
	// Each row is one editing event (text, start, length), the messages it must yield and the
	// context's composition, cursor and attributes afterwards. The last two rows show that an
	// empty text ends a composition once and then yields nothing.
	const struct
	{
		const char* text;
		int start, length;
		std::vector<UINT> messages;
		std::u16string composition;
		LONG cursor;
		std::vector<BYTE> attributes;
	} steps[] = {
	    {"か", 1, 0, {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}, u"か", 1, {0}},
	    // The cat is two UTF-16 units: the cursor and the target clause count in those.
	    {"🐈かん", 1, 2, {WM_IME_COMPOSITION}, u"🐈かん", 2, {0, 0, 1, 1}},
	    {"", 0, 0, {WM_IME_ENDCOMPOSITION}, u"", 0, {}},
	    {"", 0, 0, {}, u"", 0, {}},
	};
	// Rows run in order on the same context, so each row's expectations depend on the composition
	// the rows before it left.
	for (const auto& s : steps)
	{
		SCOPED_TRACE(s.text);
		std::vector<MSG> out;
		// TranslateEditing appends to out, and the vector is fresh for each row, so only this
		// row's messages are compared.
		orb::platform::imm32::TranslateEditing(w, s.text, s.start, s.length, out);
		EXPECT_EQ(Messages(out), s.messages);
		EXPECT_EQ(Composition(context), s.composition);
		// With a null buffer and zero length, the returned value is the cursor position itself, in
		// UTF-16 units.
		EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), s.cursor);
		// Sixteen bytes is more than any row needs; the vector is cut down to the count the call
		// returns.
		std::vector<BYTE> attributes(16);
		// The buffer length counts bytes, one attribute byte per UTF-16 unit. In the second row,
		// start 1 and length 2 count characters, so they become units 2 and 3 after the two-unit
		// cat, giving {0, 0, 1, 1}.
		const LONG n = ImmGetCompositionStringW(context, GCS_COMPATTR, attributes.data(), 16);
		attributes.resize(static_cast<std::size_t>(n));
		EXPECT_EQ(attributes, s.attributes);
		// Only a row whose last message is WM_IME_COMPOSITION is checked here; its lParam must
		// name all three parts the row changed.
		if (!out.empty() && out.back().message == WM_IME_COMPOSITION)
		{
			EXPECT_EQ(out.back().lParam, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR));
		}
	}
}

TEST(InputMethodLayer, TypedTextEndsACompositionAndADetachedWindowComposesNothing)
{
	const HWND w = Window(0x5002);
	std::vector<MSG> out;
	// The first composition is started and its messages are thrown away, so the next check sees
	// only what ending it adds.
	orb::platform::imm32::TranslateEditing(w, "へ", 1, 0, out);
	out.clear();
	// Text typed while a composition is open ends it with exactly one WM_IME_ENDCOMPOSITION.
	orb::platform::imm32::EndCompositionBeforeText(w, out);
	EXPECT_EQ(Messages(out), (std::vector<UINT>{WM_IME_ENDCOMPOSITION}));

	const HIMC own = ImmGetContext(w);
	orb::platform::imm32::TranslateEditing(w, "ほ", 1, 0, out);
	// Detaching returns the context the window had before.
	EXPECT_EQ(ImmAssociateContext(w, nullptr), own);
	// Taking the context away drops its composition.
	EXPECT_EQ(Composition(own), u"");
	out.clear();
	// With no context attached, an editing event yields no messages, and the window reports no
	// context.
	orb::platform::imm32::TranslateEditing(w, "ま", 1, 0, out);
	EXPECT_TRUE(out.empty());
	EXPECT_EQ(ImmGetContext(w), nullptr);
	// Re-attaching returns the null that was attached.
	EXPECT_EQ(ImmAssociateContext(w, own), nullptr);
	// out was cleared before the detached call added nothing, so these are this call's messages
	// alone: a fresh start, because detaching dropped the old composition.
	orb::platform::imm32::TranslateEditing(w, "ま", 1, 0, out);
	EXPECT_EQ(Messages(out), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}));
	// NI_COMPOSITIONSTR with CPS_CANCEL empties the composition and reports success.
	EXPECT_TRUE(ImmNotifyIME(own, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
	EXPECT_EQ(Composition(own), u"");
}

TEST(InputMethodLayer, CandidateListsAreLaidOutAsOneBlockOfOffsetsAndTerminatedStrings)
{
	const HIMC context = ImmGetContext(Window(0x5003));
	ASSERT_NE(context, nullptr);
	// Before SetCandidateList, a size query answers 0.
	EXPECT_EQ(ImmGetCandidateListW(context, 0, nullptr, 0), 0u) << "no list shown";

	const std::vector<std::u16string> candidates{u"一", u"🐈猫", u"", u"三"};
	// The selection is candidate 2 and the page size is 3.
	orb::platform::imm32::SetCandidateList(context, candidates, 2, 3);
	// Header with one offset per candidate, then each string with its terminator.
	const DWORD size = ImmGetCandidateListW(context, 0, nullptr, 0);
	// The strings take 1+1, 3+1, 0+1 and 1+1 units, 9 in all and 18 bytes, after 4 offsets of 4
	// bytes each. Each terminator counts, and the cat counts twice.
	EXPECT_EQ(size, offsetof(CANDIDATELIST, dwOffset) + 4 * sizeof(DWORD) + (2 + 4 + 1 + 2) * sizeof(char16_t));
	// The storage is held in DWORDs for alignment. One element is added because size need not be a
	// multiple of four.
	std::vector<DWORD> storage(size / sizeof(DWORD) + 1);
	auto* list = reinterpret_cast<CANDIDATELIST*>(storage.data());
	// A buffer one byte short receives nothing at all, not a partial list.
	EXPECT_EQ(ImmGetCandidateListW(context, 0, list, size - 1), 0u) << "a buffer too small gets nothing";
	EXPECT_EQ(ImmGetCandidateListW(context, 1, list, size), 0u) << "there is only list 0";
	ASSERT_EQ(ImmGetCandidateListW(context, 0, list, size), size);
	EXPECT_EQ(list->dwSize, size);
	EXPECT_EQ(list->dwCount, 4u);
	EXPECT_EQ(list->dwSelection, 2u);
	EXPECT_EQ(list->dwPageSize, 3u);
	// Selection 2 with page size 3 lies on the first page, which starts at 0.
	EXPECT_EQ(list->dwPageStart, 0u);
	const auto* bytes = reinterpret_cast<const char*>(list);
	for (std::size_t i = 0; i < candidates.size(); ++i)
	{
		DWORD offset = 0;
		// The i-th offset is read by byte position with memcpy, since the offsets run on past the
		// struct's declared dwOffset field.
		std::memcpy(&offset, bytes + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), sizeof(DWORD));
		ASSERT_LT(offset, size);
		// Each offset is measured from the start of the list and points at a NUL-terminated
		// string; the empty candidate is only its terminator.
		EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes + offset)), candidates[i]) << i;
	}

	// Selecting candidate 3 moves the page start to 3, the first entry of the second page of
	// three.
	orb::platform::imm32::SetCandidateList(context, candidates, 3, 3);
	ASSERT_EQ(ImmGetCandidateListW(context, 0, list, size), size);
	EXPECT_EQ(list->dwPageStart, 3u);
	// Cancelling drops the list with the composition.
	EXPECT_EQ(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0), TRUE);
	EXPECT_EQ(ImmGetCandidateListW(context, 0, nullptr, 0), 0u);
}
