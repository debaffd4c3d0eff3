#pragma once
// The WAV exporter: the rendered mix as a RIFF WAVE file of 16-bit stereo
// PCM at 44,100 Hz, written through the multimedia file I/O with the render
// buffer handed over as the I/O's own buffer.
#include <functional>

#include "app/Exporter.h"

class CWavExporter : public CExporter {
public:
    CWavExporter();

    // Bytes of the format chunk: the extended form, ending in a zero extra size.
    static constexpr int kFormatBytes = 18;
    // Blocks in one render buffer (32,768 bytes).
    static constexpr int kBufferBlocks = 128;

protected:
    int Write() override;
};

// Test seam: asked before each step of the writer with the message that
// step shows when it fails; true makes the step fail as if the multimedia
// I/O had. An empty function lets every step run for real.
using WavStepFault = std::function<bool(UINT failureMessage)>;
void SetWavStepFault(WavStepFault fault);
