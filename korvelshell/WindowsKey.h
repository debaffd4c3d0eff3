#pragma once
// Keeps the Windows key from opening the Start menu over the studio: a
// message hook on the taskbar's thread drops the taskbar's message 1284
// while the window given to DisableWindowsKey lives.
#include <windows.h>

extern HWND g_hKeyOwnerWnd;
extern HHOOK g_hKeyHook;
extern HWND g_hWatchdogWnd;
extern bool g_bWatchdogClassRegistered;

extern "C" {
// Locks the key for owner; always 1.
int WINAPI DisableWindowsKey(HWND owner);
// Removes the last lock; always 1.
int WINAPI EnableWindowsKey(HWND ignored);
}

LRESULT CALLBACK WindowsKeyHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK WatchdogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Removes the hook when one is installed.
void RemoveWindowsKeyHook();
