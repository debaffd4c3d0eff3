#pragma once
// The Recording Studio's recorder: one set of state for the program, kept by
// the room's routines on the user-interface thread.
#include <windows.h>
#include <mmsystem.h>

#include <string>

enum { kRecorderBuffers = 16, kRecorderBufferBytes = 2048 };

struct RecorderState {
    int recorderReady = 0;
    int inputOpen = 0;
    int monitoring = 0;
    int recording = 0;
    int playingBack = 0;
    int autoStop = 0;
    int writeFailed = 0;
    int takeExists = 0;
    int unsavedTake = 0;
    int takeSavedToFile = 0;
    int editorLaunched = 0;
    int metronomePhase = 0;
    int metronomeMenuOpen = 0;
    int swallowNextRelease = 0;
    int buffersQueued = 0;
    int buffersWritten = 0;
    int peak = 0;
    int meterLevel = 0;
    double meterCoefficient = 0.0;
    UINT_PTR timerId = 0;
    HWND roomWindow = nullptr;
    HWND waveWindow = nullptr;
    HWAVEIN input = nullptr;
    int savedPriorityOption = 0;
    std::string takePath;
    std::string savedPath;
    WAVEHDR* headers[kRecorderBuffers] = {};
    HGLOBAL headerMemory[kRecorderBuffers] = {};
    HGLOBAL dataMemory[kRecorderBuffers] = {};
    WAVEFORMATEX format{};
};

RecorderState& Recorder();

// The take file (kind 1 opens path, 3 writes the recorded bytes of header,
// 4 closes and runs the trim pass). 0 done or nothing to do, 1 a failure
// already reported, 4 a data write failure.
enum { kTakeOpen = 1, kTakeData = 3, kTakeClose = 4 };
int WriteRecordingChunk(int kind, const char* path, WAVEHDR* header);
bool IsTakeFileOpen();
// How a recorded block reaches the take file: mmioWrite unless a test
// stands in for a failing disk (nullptr puts mmioWrite back).
typedef LONG (*TakeBlockWriter)(HMMIO file, const char* data, LONG bytes);
void SetTakeBlockWriter(TakeBlockWriter writer);
// Trims and raises the closed take by the performance settings.
int TrimRecordedFile();
// Puts from in to's place in one move (onto another drive: a copy beside
// to, then one move); false when it could not, with to as it was.
bool ReplaceFile(const std::string& from, const std::string& to);

// The option dialogs of the take pass.
int ShowTrimSilenceOptions();
int ShowGainOptions();
