/*
 * Keeps GDI bitmaps and memory device contexts as heap objects whose addresses are the handles.
 * The addresses are recorded in two sets under one mutex, so each call can check a handle before
 * using it. A bitmap is a zero-filled BGRA byte array, and a device context holds only its
 * selected bitmap. The screen context is one static object that GetDC hands out; it is never in
 * the context set, so DeleteDC refuses it. GdiAlphaBlend composites between bitmaps selected into
 * two contexts, and ReadBitmap copies a bitmap's pixels out.
 */
#include "platform/gdi32/Gdi.hpp"
#include <algorithm>
#include <mutex>
#include <new>
#include <set>
#include <utility>

namespace
{
	struct Bitmap
	{
		int width = 0;
		int height = 0;
		// Rows top to bottom, 4 bytes per pixel, width*height*4 bytes in all.
		std::vector<std::uint8_t> bgra;
	};

	struct DeviceContext
	{
		// Null until SelectObject. The screen context starts empty, so blending into it fails
		// until a bitmap is selected there.
		Bitmap* selected = nullptr;
	};

	// At 16384 per side a bitmap holds 16384*16384*4 = 1073741824 bytes.
	constexpr int MaxSide = 16384;

	// Handles are checked against the live objects: a stale or foreign one is refused, not dereferenced.
	std::mutex g_mutex;
	std::set<const void*> g_bitmaps;
	std::set<const void*> g_contexts;
	DeviceContext g_screen;

	Bitmap* AsBitmap(const void* p)
	{
		std::lock_guard lock{g_mutex};
		// The set holds const pointers, so a const_cast gives back the mutable object.
		return g_bitmaps.contains(p) ? static_cast<Bitmap*>(const_cast<void*>(p)) : nullptr;
	}

	DeviceContext* AsContext(const void* p)
	{
		std::lock_guard lock{g_mutex};
		return (p == &g_screen || g_contexts.contains(p)) ? static_cast<DeviceContext*>(const_cast<void*>(p)) : nullptr;
	}

	HBITMAP NewBitmap(const int width, const int height)
	{
		if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
		{
			return nullptr;
		}
		// Allocation failures become a null handle instead of an exception leaving a GDI call.
		auto* b = new (std::nothrow) Bitmap{width, height, {}};
		if (!b)
		{
			return nullptr;
		}
		try
		{
			// The product is taken in size_t because 16384*16384*4 exceeds int.
			b->bgra.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
		}
		catch (const std::bad_alloc&)
		{
			delete b;
			return nullptr;
		}
		// A bitmap becomes a valid handle only after its pixels exist.
		std::lock_guard lock{g_mutex};
		g_bitmaps.insert(b);
		return reinterpret_cast<HBITMAP>(b);
	}
} // namespace

HDC GetDC(HWND)
{
	return reinterpret_cast<HDC>(&g_screen);
}

int ReleaseDC(HWND, const HDC dc)
{
	// Only the screen context returns 1. A memory context or unknown handle returns 0.
	return dc == reinterpret_cast<HDC>(&g_screen) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC)
{
	auto* dc = new (std::nothrow) DeviceContext{};
	if (dc)
	{
		std::lock_guard lock{g_mutex};
		g_contexts.insert(dc);
	}
	return reinterpret_cast<HDC>(dc);
}

BOOL DeleteDC(const HDC dc)
{
	std::lock_guard lock{g_mutex};
	// erase returns how many entries were removed. An unknown handle or the screen context frees
	// nothing and returns FALSE.
	if (!g_contexts.erase(dc))
	{
		return FALSE;
	}
	delete reinterpret_cast<DeviceContext*>(dc);
	return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
	if (!info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB ||
	    info->bmiHeader.biHeight >= 0)
	{
		return nullptr;
	}
	// Negating in 64 bits keeps the most negative LONG from overflowing. A biHeight of -600 gives
	// 600, and anything above MaxSide becomes 0, which NewBitmap refuses.
	const std::int64_t height = -static_cast<std::int64_t>(info->bmiHeader.biHeight);
	const HBITMAP bitmap = NewBitmap(info->bmiHeader.biWidth, height > MaxSide ? 0 : static_cast<int>(height));
	if (bitmap && bits)
	{
		*bits = reinterpret_cast<Bitmap*>(bitmap)->bgra.data();
	}
	return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC, const int width, const int height)
{
	return NewBitmap(width, height);
}

HGDIOBJ SelectObject(const HDC dc, const HGDIOBJ object)
{
	DeviceContext* context = AsContext(dc);
	Bitmap* bitmap = AsBitmap(object);
	if (!context || !bitmap)
	{
		return nullptr;
	}
	// Returns the previously selected bitmap. That is null on a first selection, the same value a
	// refusal returns.
	return std::exchange(context->selected, bitmap);
}

BOOL DeleteObject(const HGDIOBJ object)
{
	std::lock_guard lock{g_mutex};
	if (!g_bitmaps.erase(object))
	{
		return FALSE;
	}
	delete static_cast<Bitmap*>(object);
	return TRUE;
}

BOOL GdiAlphaBlend(const HDC dest, const int xDest, const int yDest, const int wDest, const int hDest, const HDC src,
                   const int xSrc, const int ySrc, const int wSrc, const int hSrc, const BLENDFUNCTION blend)
{
	const DeviceContext* d = AsContext(dest);
	const DeviceContext* s = AsContext(src);
	// Only same-size rectangles are accepted: no stretching, and negative sizes fail.
	if (!d || !s || !d->selected || !s->selected || wDest != wSrc || hDest != hSrc || wDest < 0 || hDest < 0)
	{
		return FALSE;
	}
	const Bitmap& from = *s->selected;
	Bitmap& to = *d->selected;
	// Every rectangle must lie inside its bitmap, or nothing is written.
	if (xSrc < 0 || ySrc < 0 || xDest < 0 || yDest < 0 || xSrc + wSrc > from.width || ySrc + hSrc > from.height ||
	    xDest + wDest > to.width || yDest + hDest > to.height)
	{
		return FALSE;
	}
	const unsigned constant = blend.SourceConstantAlpha;
	const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
	for (int y = 0; y < hSrc; ++y)
	{
		for (int x = 0; x < wSrc; ++x)
		{
			const std::uint8_t* p = &from.bgra[(static_cast<std::size_t>(ySrc + y) * from.width + (xSrc + x)) * 4];
			std::uint8_t* q = &to.bgra[(static_cast<std::size_t>(yDest + y) * to.width + (xDest + x)) * 4];
			// Effective alpha is the source alpha scaled by the constant. For a source alpha of
			// 128 with constant 255 it is 128.
			const unsigned alpha = (perPixel ? p[3] : 255u) * constant / 255u;
			for (int c = 0; c < 3; ++c)
			{
				// Colour is scaled only by the constant, since the source is taken as
				// premultiplied. With source 100 over destination 200 at alpha 128: 100 +
				// 200*127/255 = 100 + 99 = 199.
				q[c] = static_cast<std::uint8_t>(std::min(255u, p[c] * constant / 255u + q[c] * (255u - alpha) / 255u));
			}
			// Alpha uses the same over rule: a destination alpha of 255 under source alpha 128
			// gives 128 + 127 = 255.
			q[3] = static_cast<std::uint8_t>(std::min(255u, alpha + q[3] * (255u - alpha) / 255u));
		}
	}
	return TRUE;
}

namespace orb::platform::gdi
{
	bool ReadBitmap(const HBITMAP bitmap, int& width, int& height, std::vector<std::uint8_t>& bgra)
	{
		const Bitmap* b = AsBitmap(bitmap);
		if (!b)
		{
			return false;
		}
		width = b->width;
		height = b->height;
		// The pixels are copied, so the caller's vector stays valid after DeleteObject.
		bgra = b->bgra;
		return true;
	}
} // namespace orb::platform::gdi
