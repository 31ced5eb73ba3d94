// The cursor functions of the platform layer that need no display.
#include <gtest/gtest.h>
#include <vector>
#include "platform/user32/Cursor.hpp"

TEST(PlatformCursor, StandardCursorsAreKnownByTheirNamesOnly)
{
	// Each standard name loads a non-null handle, and loading it again returns the same one.
	for (const LPCWSTR name : {IDC_ARROW, IDC_IBEAM, IDC_CROSS, IDC_HAND, IDC_NO, IDC_SIZENS, IDC_SIZEWE})
	{
		const HCURSOR c = ::LoadCursorW(nullptr, name);
		EXPECT_NE(c, nullptr);
		EXPECT_EQ(::LoadCursorW(nullptr, name), c) << "one shared handle per standard cursor";
	}
	// A bare integer id is refused, as is a lowercase name given as a string.
	EXPECT_EQ(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(std::uintptr_t{32514})), nullptr);
	EXPECT_EQ(::LoadCursorW(nullptr, u"arrow"), nullptr);
	// The standard cursors stay after a destroy.
	EXPECT_TRUE(::DestroyCursor(::LoadCursorW(nullptr, IDC_HAND)));
	EXPECT_NE(::LoadCursorW(nullptr, IDC_HAND), nullptr);
}

TEST(PlatformCursor, ImageCursorsRefuseBadSizesAndHotSpots)
{
	const std::vector<std::uint8_t> pixels(32 * 32 * 4, 0xFF);
	const struct
	{
		const std::uint8_t* data;
		int w, h, hx, hy;
	} bad[] = {
	    {nullptr, 32, 32, 0, 0},        {pixels.data(), 0, 32, 0, 0},
	    {pixels.data(), 32, -1, 0, 0},  {pixels.data(), 1 << 20, 1 << 20, 0, 0},
	    {pixels.data(), 32, 32, 32, 0}, {pixels.data(), 32, 32, 0, -1},
	};
	for (const auto& b : bad)
	{
		EXPECT_EQ(orb::platform::CreateImageCursor(b.data, b.w, b.h, b.hx, b.hy), nullptr) << b.w << "x" << b.h;
	}
	// (31, 31) is the last pixel of a 32 x 32 image, so the hot spot is valid.
	const HCURSOR c = orb::platform::CreateImageCursor(pixels.data(), 32, 32, 31, 31);
	ASSERT_NE(c, nullptr);
	// Each call makes its own handle.
	EXPECT_NE(orb::platform::CreateImageCursor(pixels.data(), 32, 32, 0, 0), c);
	const HCURSOR before = ::SetCursor(c);
	EXPECT_EQ(::SetCursor(before), c);
	EXPECT_TRUE(::DestroyCursor(c));
	// The second destroy fails because the handle is gone.
	EXPECT_FALSE(::DestroyCursor(c));
}

TEST(PlatformCursor, ShowCountsAndWindowlessConversionsFail)
{
	// ShowCursor returns the display counter after the change.
	const int start = ::ShowCursor(FALSE);
	EXPECT_EQ(::ShowCursor(FALSE), start - 1);
	EXPECT_EQ(::ShowCursor(TRUE), start);
	EXPECT_EQ(::ShowCursor(TRUE), start + 1);

	POINT p{5, 6};
	EXPECT_FALSE(::ScreenToClient(nullptr, &p));
	EXPECT_FALSE(::ClientToScreen(reinterpret_cast<HWND>(std::uintptr_t{0x12345}), &p));
	// Failed conversions leave the point as it was.
	EXPECT_EQ(p.x, 5);
	EXPECT_FALSE(::ScreenToClient(nullptr, nullptr));
}
