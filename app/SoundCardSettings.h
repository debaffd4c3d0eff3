#pragma once
// The older Sound Card Settings dialog (reached from the classic options
// dialog): it corrects what it is given instead of refusing it.
#include <windows.h>

class CPerformance;

// Latencies, editor fill and voices as typed, put into their ranges:
// maximum 1..64, normal 1..maximum, minimum 1..normal, editor fill
// 1..65535 (what the engine holds), voices 1..128.
struct TypedSoundCardValues {
    long long minimum, normal, maximum, editorFill, voices;
};
void StoreCorrectedSoundCardValues(const TypedSoundCardValues& typed, CPerformance& settings);

// Runs the dialog, then the Options command.
void ShowSoundCardSettings();
INT_PTR CALLBACK SoundCardSettingsDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
