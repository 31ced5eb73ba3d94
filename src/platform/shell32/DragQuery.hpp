#pragma once
// File lists in CF_HDROP form: a DROPFILES header followed by null-terminated wide paths and a final null.
#include "platform/Windows.hpp"

struct HDROP__;
using HDROP = HDROP__*;

struct DROPFILES
{
	DWORD pFiles;
	POINT pt;
	BOOL fNC;
	BOOL fWide;
};
static_assert(sizeof(DROPFILES) == 20);

// index 0xFFFFFFFF: the number of files. A null buffer: the length of that path. Otherwise copies the path,
// cut to the buffer, and returns the characters copied. The block's size bounds every read.
UINT DragQueryFileW(HDROP drop, UINT index, WCHAR* buffer, UINT capacity);
