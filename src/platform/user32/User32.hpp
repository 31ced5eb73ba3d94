#pragma once
// user32 subset over SDL2: window class, windows, placement and style, monitors, display modes, DPI,
// keyboard state and touch input (Window.cpp, Monitors.cpp, Input.cpp). The window thread that runs them
// is described in WindowThread.hpp.
#include "platform/Windows.hpp"

// Window class and window
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// An embedded icon group of the executable by number (Icon.hpp); null when the group is absent and for a
// null instance. Windows of a class with an icon show it.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HGDIOBJ GetStockObject(int object);

// Placement, style and text
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL SetForegroundWindow(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
int GetSystemMetrics(int index);
BOOL GetCursorPos(POINT* point);

// Monitors and display modes
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* displayDevice, DWORD flags);
BOOL EnumDisplayMonitors(HDC hdc, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, DEVMODEW* devMode);
LONG ChangeDisplaySettingsW(DEVMODEW* devMode, DWORD flags);

// DPI: the layer is DPI-unaware, every window is 96 DPI.
DPI_AWARENESS_CONTEXT SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT context);
BOOL SetProcessDPIAware();
UINT GetDpiForWindow(HWND hwnd);

// Keyboard state and threads
DWORD GetCurrentThreadId();
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);
BOOL GetKeyboardState(BYTE* keyState);
SHORT GetKeyState(int virtualKey);

// Keyboard layout (KeyboardLayout.cpp): scan codes are those of a PC keyboard (Space 0x39); characters come from
// the X server's keymap, dead keys compose through the locale's Compose table. Only the virtual-key to scan-code
// mapping is translated; other map types give 0.
inline constexpr UINT MAPVK_VK_TO_VSC = 0;
UINT MapVirtualKeyW(UINT code, UINT mapType);
// The characters of a key pressed with the given key state: their count, 0 for none (also for a released key,
// bit 15 of the scan code), -1 for a dead key (its spacing character written), which then composes with the
// next key. A call also ends a dead key pending in the window's own text input.
int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferSize, UINT flags);
// The input language in the low word (the IBus engine's language while the input method client runs, otherwise
// the locale's), the same in the high word; the thread argument is ignored.
HKL GetKeyboardLayout(DWORD thread);

// Touch
BOOL RegisterTouchWindow(HWND hwnd, ULONG flags);
BOOL GetTouchInputInfo(HTOUCHINPUT input, UINT count, TOUCHINPUT* inputs, int size);
BOOL CloseTouchInputHandle(HTOUCHINPUT input);
