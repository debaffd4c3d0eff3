// The recorder's input: the hidden "WAVEClass" window that receives the
// input device's buffers, monitoring, recording and the silence stop.
#include <cmath>
#include <cstdlib>

#include "app/MainWindow.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "rooms/Recorder.h"
#include "rooms/RecorderInput.h"
#include "rooms/WaveInput.h"
#include "util/MessageBoxes.h"

namespace {

// A buffer of 2048 bytes at 176400 bytes a second lasts about 11.6 ms, so 400 of them are about
// 4.6 seconds.
constexpr int kSilentBuffers = 400;
// Compared with the take's highest sample, on a scale that ends at 32767.
constexpr int kSilentPeak = 10000;
constexpr UINT kCannotReset = 90;
constexpr UINT kSilenceStop = 93;
constexpr UINT kCannotQueue = 94;
constexpr UINT kCannotCreateWindow = 110;
constexpr UINT kCannotWriteData = 78;
constexpr char kWaveClass[] = "WAVEClass";

// Leaves the block size and byte rate at 0; RecomputeFormat must fill them in before the device is
// opened, as QueueAllBuffers does.
void SetRecorderFormat()
{
    WAVEFORMATEX& format = Recorder().format;
    format = WAVEFORMATEX{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
}

void RecomputeFormat()
{
    WAVEFORMATEX& format = Recorder().format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    // Two channels of 16 bits give 4 bytes a frame, and at 44100 frames a second 176400 bytes a
    // second.
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
}

bool RegisterWaveClass()
{
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA windowClass{};
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = WaveRecorderProc;
    windowClass.hInstance = g_hInstance ? g_hInstance : GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWaveClass;
    // A class that already exists counts as success, so a window can still be made from it.
    registered = RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return registered;
}

// The memory stays locked until FreeBuffers, because the device and the headers hold plain
// pointers into it. On failure the blocks made so far are kept in the state, and the caller must
// call FreeBuffers.
bool AllocateBuffers()
{
    RecorderState& recorder = Recorder();
    for (int i = 0; i < kRecorderBuffers; ++i) {
        recorder.headerMemory[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof(WAVEHDR));
        recorder.dataMemory[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, kRecorderBufferBytes);
        if (!recorder.headerMemory[i] || !recorder.dataMemory[i]) return false;
        WAVEHDR* header = static_cast<WAVEHDR*>(GlobalLock(recorder.headerMemory[i]));
        char* data = static_cast<char*>(GlobalLock(recorder.dataMemory[i]));
        if (!header || !data) return false;
        header->lpData = data;
        header->dwBufferLength = kRecorderBufferBytes;
        header->dwBytesRecorded = 0;
        header->dwUser = 0;
        header->dwFlags = 0;
        header->dwLoops = 1;
        recorder.headers[i] = header;
    }
    return true;
}

// Copes with a half-finished AllocateBuffers by skipping null handles, and clears each one so that
// a second call does nothing. The device must have given every buffer back before this runs.
void FreeBuffers()
{
    RecorderState& recorder = Recorder();
    for (int i = 0; i < kRecorderBuffers; ++i) {
        if (recorder.headerMemory[i]) {
            GlobalUnlock(recorder.headerMemory[i]);
            GlobalFree(recorder.headerMemory[i]);
        }
        if (recorder.dataMemory[i]) {
            GlobalUnlock(recorder.dataMemory[i]);
            GlobalFree(recorder.dataMemory[i]);
        }
        recorder.headerMemory[i] = recorder.dataMemory[i] = nullptr;
        recorder.headers[i] = nullptr;
    }
}

// 0 opened; 1 not ready or already open; 2 the device refused.
int OpenWaveIn()
{
    RecorderState& recorder = Recorder();
    if (!recorder.recorderReady || recorder.inputOpen) return 1;
    HWAVEIN input = nullptr;
    if (WaveInput().open(&input, &recorder.format, recorder.waveWindow) != MMSYSERR_NOERROR || !input) return 2;
    recorder.input = input;
    recorder.inputOpen = 1;
    return 0;
}

bool Requeue(WAVEHDR* header)
{
    RecorderState& recorder = Recorder();
    // The flags of the last round are wiped, because the header is prepared afresh each time;
    // WaveRecorderProc unprepares it on return.
    header->dwFlags = 0;
    if (WaveInput().prepare(recorder.input, header) != MMSYSERR_NOERROR) return false;
    if (WaveInput().add(recorder.input, header) != MMSYSERR_NOERROR) return false;
    // Counted only once the device has taken the buffer. The count tells the return path when the
    // last one is back, so a refused buffer must not be in it.
    ++recorder.buffersQueued;
    return true;
}

// False when the device would not close and may still hold buffers.
bool CloseInput()
{
    RecorderState& recorder = Recorder();
    const bool closed = !recorder.inputOpen || WaveInput().close(recorder.input) == MMSYSERR_NOERROR;
    // The input counts as closed even when the device refused; the result is the caller's only
    // sign that buffers may still be out.
    recorder.inputOpen = 0;
    recorder.input = nullptr;
    return closed;
}

// Buffers a device kept may still be written into: they are let go without
// being freed.
void ForgetBuffers()
{
    RecorderState& recorder = Recorder();
    for (int i = 0; i < kRecorderBuffers; ++i) {
        recorder.headerMemory[i] = recorder.dataMemory[i] = nullptr;
        recorder.headers[i] = nullptr;
    }
}

// The buffers a reset gave back wait as messages to the hidden window:
// each is handled now, while the headers are still ours.
void DrainReturnedBuffers()
{
    HWND window = Recorder().waveWindow;
    if (!window) return;
    MSG pending;
    // The window procedure picks its branch from the monitoring and recording flags, so callers
    // that are stopping clear those first. Otherwise each drained buffer would be queued again.
    while (PeekMessageA(&pending, window, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE))
        WaveRecorderProc(pending.hwnd, pending.message, pending.wParam, pending.lParam);
}

// The take ended by a failed write is finished once no buffer is out.
void FinishFailedTake()
{
    RecorderState& recorder = Recorder();
    // Both the last returned buffer and OnRecordedBuffer can get here for the same take. The open
    // file is the sign that it is not finished yet, so the message appears once.
    if (!IsTakeFileOpen()) return;
    WriteRecordingChunk(kTakeClose, nullptr, nullptr);
    recorder.takeExists = 1;
    if (g_hMainWnd) PostMessageA(g_hMainWnd, MM_MCINOTIFY, 4, 2);
    MessageBoxById(kCannotWriteData);
}

// Opens the input and queues every buffer; false (message 94 for a refused
// buffer) when the input cannot run.
bool QueueAllBuffers(bool reportRefusedInput)
{
    RecomputeFormat();
    RecorderState& recorder = Recorder();
    if (OpenWaveIn() != 0 || !recorder.recorderReady || !recorder.inputOpen) {
        if (reportRefusedInput) MessageBoxById(kCannotQueue);
        return false;
    }
    recorder.buffersQueued = 0;
    for (WAVEHDR* header : recorder.headers) {
        if (!Requeue(header)) {
            WriteRecordingChunk(kTakeClose, nullptr, nullptr);
            MessageBoxById(kCannotQueue);
            // Take back what was queued so no header is left with the device.
            WaveInput().reset(recorder.input);
            DrainReturnedBuffers();
            recorder.buffersQueued = 0;
            CloseInput();
            return false;
        }
    }
    return true;
}

int SmoothMeterLevel(int level, int previous, double coefficient)
{
    // The larger the coefficient, the slower the meter moves. With 0.7788, a level of 10000 after
    // silence shows 2211 and then 3933, closing in on 10000 buffer by buffer.
    return static_cast<int>(std::abs(level) * (1.0 - coefficient) + previous * coefficient);
}

void MeasureInputBuffer(WAVEHDR* header)
{
    RecorderState& recorder = Recorder();
    // Four bytes make one stereo frame of two 16-bit samples, so a full buffer of 2048 bytes holds
    // 512 frames.
    const int frames = static_cast<int>(header->dwBytesRecorded / 4);
    const short* samples = reinterpret_cast<const short*>(header->lpData);
    int left = 0, right = 0;
    for (int i = 0; i < frames; ++i) {
        // The sample is widened to int before abs, as 32768 does not fit in a short; the minimum
        // then brings -32768 down to 32767.
        left = std::max(left, std::min(32767, std::abs(static_cast<int>(samples[2 * i]))));
        right = std::max(right, std::min(32767, std::abs(static_cast<int>(samples[2 * i + 1]))));
    }
    // Only ever rises during a take; StartRecording sets it back to 0. The silence test therefore
    // looks at the whole take, not at its latest part.
    recorder.peak = std::max(recorder.peak, std::max(left, right));
    int level = (left + right) >> 1;
    if (recorder.meterCoefficient != 0.0) level = SmoothMeterLevel(level, recorder.meterLevel, recorder.meterCoefficient);
    recorder.meterLevel = level;
    if (g_pSongUI) g_pSongUI->DrawLevelMeter(level);
}

void StopForSilence()
{
    RecorderState& recorder = Recorder();
    if (WaveInput().reset(recorder.input) != MMSYSERR_NOERROR) {
        WriteRecordingChunk(kTakeClose, nullptr, nullptr);
        MessageBoxById(kCannotReset);
    } else {
        // Cleared before the drain, so the returned buffers go to OnReturnedBuffer instead of
        // being queued again.
        recorder.recording = 0;
        recorder.takeExists = 1;
        // The returned buffers are written and the last one closes the take.
        DrainReturnedBuffers();
    }
    CloseInput();
    if (g_pSongUI) {
        g_pSongUI->DrawStereoMeters(-100, -100);
        g_pSongUI->DrawLevelMeter(-100);
    }
    if (g_hMainWnd) {
        InvalidateRect(g_hMainWnd, nullptr, FALSE);
        UpdateWindow(g_hMainWnd);
    }
    MessageBoxById(kSilenceStop);
    // Comes after CloseInput, because OpenWaveIn refuses while an input is still open.
    StartInputMonitoring();
}

void OnRecordedBuffer(WAVEHDR* header)
{
    RecorderState& recorder = Recorder();
    MeasureInputBuffer(header);
    if (WriteRecordingChunk(kTakeData, nullptr, header) == 4) {
        // Both flags are set before the reset: the drained buffers then take the OnReturnedBuffer
        // path, which writes nothing more once writeFailed is set.
        recorder.recording = 0;
        recorder.writeFailed = 1;
        WaveInput().reset(recorder.input);
        DrainReturnedBuffers();
        // Needed when no other buffer was out, as the drain then had nothing to handle and could
        // not finish the take itself.
        if (recorder.buffersQueued == 0 && !recorder.recording) FinishFailedTake();
        CloseInput();
        return;
    }
    // Set while the previous buffer was handled, so the take ends one buffer later. This buffer is
    // already written and is not queued again.
    if (recorder.autoStop) {
        StopForSilence();
        return;
    }
    Requeue(header);
    // One sample of 10000 or more anywhere in the take rules out the silence stop for the rest of
    // it.
    if (recorder.recording && recorder.buffersWritten > kSilentBuffers && recorder.peak < kSilentPeak)
        recorder.autoStop = 1;
}

// A buffer back after a stop or a reset: written while the take is whole,
// and the last one closes the take.
void OnReturnedBuffer(WAVEHDR* header)
{
    RecorderState& recorder = Recorder();
    if (!recorder.writeFailed && WriteRecordingChunk(kTakeData, nullptr, header) == 4) recorder.writeFailed = 1;
    // Earlier buffers only add their data; with 16 queued, the take is closed when the sixteenth
    // comes back and the count reaches 0.
    if (recorder.buffersQueued > 0) return;
    if (recorder.writeFailed) {
        FinishFailedTake();
        return;
    }
    WriteRecordingChunk(kTakeClose, nullptr, nullptr);
    if (g_hMainWnd) PostMessageA(g_hMainWnd, MM_MCINOTIFY, 1, 2);
}

}  // namespace

LRESULT CALLBACK WaveRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        PostQuitMessage(0);
        return 0;
    }
    if (message != MM_WIM_DATA) return DefWindowProcA(window, message, wParam, lParam);
    RecorderState& recorder = Recorder();
    WAVEHDR* header = reinterpret_cast<WAVEHDR*>(lParam);
    if (!header || !recorder.recorderReady) return 0;
    // Counted down before the handlers run, since they test for 0 to recognise the last buffer;
    // Requeue adds the buffer again.
    if (recorder.buffersQueued > 0) --recorder.buffersQueued;
    // The header must be unprepared before it is prepared again or its memory is freed.
    WaveInput().unprepare(recorder.input, header);
    // Monitoring is tested first: while it is set, no buffer reaches the take file through this
    // branch, whatever the recording flag says.
    if (recorder.monitoring) {
        MeasureInputBuffer(header);
        Requeue(header);
    } else if (recorder.recording) {
        OnRecordedBuffer(header);
    } else {
        OnReturnedBuffer(header);
    }
    return 0;
}

// A refused input is not reported, only answered with 0. The flags may be set after the start,
// because buffers arrive as messages to a window of this thread and none is handled before the
// function returns.
int StartInputMonitoring()
{
    RecorderState& recorder = Recorder();
    if (!QueueAllBuffers(false)) return 0;
    WaveInput().start(recorder.input);
    recorder.recording = 0;
    recorder.monitoring = 1;
    return 1;
}

void StopInputMonitoring()
{
    RecorderState& recorder = Recorder();
    if (!recorder.monitoring) return;
    // Cleared before the reset; otherwise the drained buffers would be measured and queued again
    // instead of being let go.
    recorder.monitoring = 0;
    if (WaveInput().reset(recorder.input) != MMSYSERR_NOERROR) {
        WriteRecordingChunk(kTakeClose, nullptr, nullptr);
        MessageBoxById(kCannotReset);
    }
    DrainReturnedBuffers();
    CloseInput();
    Sleep(100);
}

// Monitoring has to be stopped first: its open input would make OpenWaveIn refuse. The order is
// input, take file, start, so a failure in either of the first two leaves no running input.
bool StartRecording()
{
    RecorderState& recorder = Recorder();
    // A take whose input cannot start does not start.
    if (!QueueAllBuffers(true)) return false;
    // Nor does one whose file cannot be made (already reported): the input
    // gives its buffers back and nothing is recorded into nowhere.
    if (WriteRecordingChunk(kTakeOpen, recorder.takePath.c_str(), nullptr) != 0) {
        WaveInput().reset(recorder.input);
        DrainReturnedBuffers();
        recorder.buffersQueued = 0;
        CloseInput();
        return false;
    }
    WaveInput().start(recorder.input);
    // A new take: not saved under any name yet.
    recorder.takeSavedToFile = 0;
    recorder.savedPath.clear();
    recorder.writeFailed = 0;
    recorder.recording = 1;
    recorder.peak = 0;
    recorder.autoStop = 0;
    recorder.unsavedTake = 1;
    recorder.buffersWritten = 0;
    const float tempo = g_pSong && g_pSong->GetTempo() > 0.0f ? g_pSong->GetTempo() : 120.0f;
    // The timer ticks twice a beat: at a tempo of 120 a beat is 500 ms and the interval 250 ms.
    // Without a song or a positive tempo, 120 is used.
    if (g_hMainWnd) recorder.timerId = SetTimer(g_hMainWnd, 1, static_cast<UINT>(static_cast<short>(30000.0f / tempo)), nullptr);
    recorder.metronomePhase = 1;
    if (g_pPerformance && g_pPerformance->m_recordOptions[1]) MessageBeep(static_cast<UINT>(-1));
    return true;
}

void StopRecording()
{
    RecorderState& recorder = Recorder();
    if (!recorder.recorderReady) return;
    if (g_hMainWnd) KillTimer(g_hMainWnd, 1);
    if (recorder.inputOpen && recorder.recording) {
        // The take file is closed before the reset, and recording is cleared before the drain, so
        // the buffers that come back pass through OnReturnedBuffer after the close.
        WriteRecordingChunk(kTakeClose, nullptr, nullptr);
        recorder.recording = 0;
        if (WaveInput().reset(recorder.input) != MMSYSERR_NOERROR) MessageBoxById(kCannotReset);
        DrainReturnedBuffers();
    }
    recorder.recording = 0;
    recorder.takeExists = 1;
    CloseInput();
    if (g_pSongUI) g_pSongUI->DrawStereoMeters(0, 0);
}

// Returns 1 only when this call made the recorder ready; 0 stands for a failure and also for a
// recorder that was ready before. Each failed step undoes the ones before it. Whether monitoring
// started does not change the result.
int OpenRecorderInput()
{
    RecorderState& recorder = Recorder();
    if (recorder.recorderReady) return 0;
    if (!RegisterWaveClass()) {
        MessageBoxById(kCannotCreateWindow);
        return 0;
    }
    recorder.waveWindow = CreateWindowExA(0, kWaveClass, "", WS_POPUP, 0, 0, 0, 0, g_hMainWnd, nullptr,
                                          g_hInstance ? g_hInstance : GetModuleHandleA(nullptr), nullptr);
    if (!recorder.waveWindow) {
        MessageBoxById(kCannotCreateWindow);
        return 0;
    }
    if (!AllocateBuffers()) {
        FreeBuffers();
        DestroyWindow(recorder.waveWindow);
        recorder.waveWindow = nullptr;
        MessageBoxById(kCannotCreateWindow);
        return 0;
    }
    SetRecorderFormat();
    // Must be set before StartInputMonitoring, since OpenWaveIn refuses while the recorder is not
    // ready.
    recorder.recorderReady = 1;
    // 0.0001 * 44100 is 4.41, cut to 4, so the coefficient is exp(-0.25), about 0.7788.
    recorder.meterCoefficient = std::exp(-1.0 / static_cast<int>(0.0001 * 44100));
    StartInputMonitoring();
    return 1;
}

// Takes the recorder down in dependent order: flags, device, window, then memory. The buffers are
// freed only if both the reset and the close succeeded, because a device that kept them could
// still write into them.
void CloseRecorder()
{
    RecorderState& recorder = Recorder();
    recorder.monitoring = 0;
    recorder.recording = 0;
    bool buffersBack = true;
    if (recorder.inputOpen) {
        buffersBack = WaveInput().reset(recorder.input) == MMSYSERR_NOERROR;
        DrainReturnedBuffers();
    }
    // CloseInput stands first so that it runs even after a failed reset; the other way round, &&
    // would skip it.
    buffersBack = CloseInput() && buffersBack;
    recorder.recorderReady = 0;
    recorder.buffersQueued = 0;
    // Nothing may reach the headers once they are freed.
    if (recorder.waveWindow) {
        MSG pending;
        // These messages are thrown away unhandled, as the device is already closed and their
        // headers are about to go.
        while (PeekMessageA(&pending, recorder.waveWindow, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE)) {
        }
        DestroyWindow(recorder.waveWindow);
        recorder.waveWindow = nullptr;
    }
    if (buffersBack)
        FreeBuffers();
    else
        ForgetBuffers();
}
