/*
 * Routes the recorder's waveform-input calls through a replaceable table of functions. The system
 * wrappers fill in the fixed arguments, such as the header size, and WaveInput gives out the table
 * in force. SetWaveInputCalls keeps only the pointer, so a table passed to it must outlive its
 * use.
 */
#include "rooms/WaveInput.h"

namespace {

MMRESULT SystemOpen(HWAVEIN* input, const WAVEFORMATEX* format, HWND callback)
{
    // CALLBACK_WINDOW has the MM_WIM messages sent to the given window.
    return waveInOpen(input, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(callback), 0, CALLBACK_WINDOW);
}
MMRESULT SystemPrepare(HWAVEIN input, WAVEHDR* header) { return waveInPrepareHeader(input, header, sizeof *header); }
MMRESULT SystemUnprepare(HWAVEIN input, WAVEHDR* header)
{
    return waveInUnprepareHeader(input, header, sizeof *header);
}
MMRESULT SystemAdd(HWAVEIN input, WAVEHDR* header) { return waveInAddBuffer(input, header, sizeof *header); }

MMRESULT SystemStart(HWAVEIN input) { return waveInStart(input); }
MMRESULT SystemReset(HWAVEIN input) { return waveInReset(input); }
MMRESULT SystemClose(HWAVEIN input) { return waveInClose(input); }

const WaveInputCalls kSystemCalls = {SystemOpen,  SystemPrepare, SystemUnprepare, SystemAdd,
                                     SystemStart, SystemReset,   SystemClose};
const WaveInputCalls* g_calls = &kSystemCalls;

}  // namespace

const WaveInputCalls& WaveInput() { return *g_calls; }

void SetWaveInputCalls(const WaveInputCalls* calls) { g_calls = calls ? calls : &kSystemCalls; }
