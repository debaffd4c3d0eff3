#pragma once
// The studio's start-up in its fixed order, and the checks that can stop it.
#include <windows.h>

#include <functional>

class CMainWnd;

// 1 when the studio runs, 0 when start-up stopped.
int InitStudio(HINSTANCE instance, HWND mainWindow, CMainWnd* mainWnd, int startInControlRoom);

void SetProductStrings();
// 0 when the window handle is null; makes the program folder current.
int SetupModule(HINSTANCE instance, HWND mainWindow, CMainWnd* mainWnd);
void SetLanguageSuffix();
int ReserveMainPool();
void InitGlobals();
int StartGraphics();
int CheckStartEnvironment();
int FinishStartup();

// What start-up reads from the machine; tests replace single entries
// (an empty entry means the system's own).
struct StartupEnvironment {
    std::function<DWORD()> now;                 // milliseconds (timeGetTime)
    std::function<void(DWORD ms)> sleep;
    std::function<int()> physicalMemoryMB;
    std::function<int()> programOnCdRom;
    std::function<int()> registryWritable;      // TestRegistryWrite
    std::function<SHORT()> initDirectDraw;      // the renderer's InitDirectDraw (0: ready)
};
StartupEnvironment& GetStartupEnvironment();

constexpr const char* kStudioCaption = "Korvel Velmaro (Free Version)";
// The main pool holds the settings objects and every sprite made at start-up:
// the skin's, and since the FX and Editing Studios make their screens then
// too, theirs (each sprite carries its palette tables: about 2 KB).
constexpr DWORD kRoomScreenSpriteBytes = 2u << 20;
constexpr DWORD kMainPoolBytes = 786432 + 262144 + 131072 + 64536 + kRoomScreenSpriteBytes;
constexpr DWORD kSplashMinimumMs = 2500;
constexpr int kMinimumMemoryMB = 15;
