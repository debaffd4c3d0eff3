#pragma once
// The recorder's input routines (see RecorderInput.cpp).
#include <windows.h>

LRESULT CALLBACK WaveRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Creates the hidden window and the input buffers and starts monitoring;
// 1 when it set the recorder up, 0 when it was set up already or failed.
int OpenRecorderInput();
// Stops the input, destroys the hidden window and frees the buffers.
void CloseRecorder();
int StartInputMonitoring();
void StopInputMonitoring();
// A new take; false when the input could not start (nothing is written).
bool StartRecording();
void StopRecording();
