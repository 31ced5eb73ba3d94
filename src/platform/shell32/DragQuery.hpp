#pragma once
// Reading dropped and copied file lists (CF_HDROP blocks).
#include "platform/shell32/FileList.hpp"

struct HDROP__;
using HDROP = HDROP__*;

// index 0xFFFFFFFF: the number of files. A null buffer: the length of that path. Otherwise copies the path,
// cut to the buffer, and returns the characters copied. The block's size bounds every read.
UINT DragQueryFileW(HDROP drop, UINT index, WCHAR* buffer, UINT capacity);
