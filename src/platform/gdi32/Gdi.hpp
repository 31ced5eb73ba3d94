#pragma once
// The few GDI calls that put a bitmap on the clipboard: 32-bit top-down DIB sections, screen-compatible bitmaps
// (32-bit, starting black), memory device contexts and an unscaled GdiAlphaBlend. Bitmaps live in memory; the
// clipboard reads their pixels. GetDC and ReleaseDC give the screen's context.
#include <cstdint>
#include <vector>
#include "platform/Windows.hpp"

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BITMAPINFOHEADER
{
	DWORD biSize;
	LONG biWidth;
	LONG biHeight;
	WORD biPlanes;
	WORD biBitCount;
	DWORD biCompression;
	DWORD biSizeImage;
	LONG biXPelsPerMeter;
	LONG biYPelsPerMeter;
	DWORD biClrUsed;
	DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD
{
	BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO
{
	BITMAPINFOHEADER bmiHeader;
	RGBQUAD bmiColors[1];
};

struct BLENDFUNCTION
{
	BYTE BlendOp;
	BYTE BlendFlags;
	BYTE SourceConstantAlpha;
	BYTE AlphaFormat;
};

HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Only 32-bit BI_RGB, top-down (negative height), sides 1..16384.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Source and destination rectangles of the same size (no stretching); premultiplied source over the destination.
BOOL GdiAlphaBlend(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc,
                   int hSrc, BLENDFUNCTION blend);

namespace orb::platform::gdi
{
	// A bitmap's size and its blue-green-red-alpha pixels, rows top to bottom; false for no bitmap.
	bool ReadBitmap(HBITMAP bitmap, int& width, int& height, std::vector<std::uint8_t>& bgra);
} // namespace orb::platform::gdi
