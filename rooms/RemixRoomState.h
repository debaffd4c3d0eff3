#pragma once
// The Remixing Studio's state that its key map, transport, scratch input and
// track operations share. User-interface thread only.
#include <windows.h>

// Input reaches the room only while a song and its graphics exist.
extern int g_bUIReady;
// The deck the quick-browse menu opens for.
extern int g_nQuickBrowseDeck;

// Keyboard state of the key map: Ctrl (recomputed on every key), Shift
// (held), the Shift+= latch, and the macro keys' latch and indices.
extern int g_nCtrlFlag;
extern int g_nShiftFlag;
extern int g_nEqualsLatch;
extern int g_nMacroReleased;
extern int g_nMacroIndex;
extern int g_nMacroIndexHigh;
extern int g_bMacroTimerArmed;

// A platter held by the hand when the song started (side 0: platter B, side 1: platter A).
extern int g_ScratchHoldFlags[2];

// Main-window timers of the Remixing Studio.
constexpr UINT_PTR kMouseScratchRestTimer = 7;
constexpr UINT_PTR kMacroHoldTimer = 9;
constexpr UINT kMacroHoldMs = 1000;
constexpr UINT_PTR kScratchPauseTimer[2] = {160, 170};
constexpr UINT_PTR kScratchStopTimer[2] = {180, 190};

// Crossfader detent highlight (2,500 ms after each move).
constexpr UINT_PTR kCrossfaderHighlightTimer = 6;
constexpr UINT kCrossfaderHighlightMs = 2500;
constexpr UINT kMouseScratchRestMs = 50;
// When the room was last painted whole (GetTickCount).
extern DWORD g_dwLastFullRepaint;
