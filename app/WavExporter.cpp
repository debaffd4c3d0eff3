/*
 * Renders the mix buffer by buffer and writes it as a RIFF WAVE file through the mmio functions.
 * Write drives one WavWriter: its constructor opens the file, WriteHeader creates the chunks,
 * WriteBuffer passes on each rendered buffer and Finish closes the chunks. A failed step is
 * remembered in the writer, which ends the render loop and makes Write return 0. The function set
 * by SetWavStepFault is asked before each step that is tried and can stand in for a failure.
 */
#include "app/WavExporter.h"

#include <windows.h>

#include <mmsystem.h>

#include "util/MessageBoxes.h"

namespace {

// The messages of the writer's steps.
enum WavMessage : UINT {
    kCannotCreateFile = 144,
    kCannotCreateChunk = 145,
    kCannotWriteFormat = 146,
    kCannotAscendFormat = 147,
    kCannotCreateData = 148,
    kCannotFlush = 149,
    kCannotSetBuffer = 151,
    kCannotGetInfo = 152,
    kCannotAdvance = 153,
    kCannotAscendData = 154,
    kCannotAscendRiff = 155,
};

WavStepFault& StepFault()
{
    static WavStepFault fault;
    return fault;
}

// The 18 bytes of the format chunk.
WAVEFORMATEX ExportFormat()
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    // Two channels of 2 bytes make a frame of 4 bytes, so the next line gives 44,100 * 4 = 176,400
    // bytes a second.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

// One writer run: the first failing step shows its message; later steps
// are skipped except the closing ones.
class WavWriter {
public:
    explicit WavWriter(const char* path)
    {
        Step(kCannotCreateFile, [&] {
            m_file = ::mmioOpenA(const_cast<char*>(path), nullptr, MMIO_CREATE | MMIO_WRITE);
            return m_file != nullptr;
        });
    }
    ~WavWriter()
    {
        if (m_file) ::mmioClose(m_file, 0);
    }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Failed() const { return m_failed; }
    void Fail(UINT message)
    {
        MessageBoxById(message);
        m_failed = true;
    }

    void WriteHeader()
    {
        // The RIFF and data chunks are created with size 0, as their lengths are not known yet.
        // mmioAscend in Finish puts the real sizes in, so both records are members and must not
        // change in between.
        m_riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        Step(kCannotCreateChunk, [&] { return ::mmioCreateChunk(m_file, &m_riff, MMIO_CREATERIFF) == 0; });
        MMCKINFO format = {};
        format.ckid = mmioFOURCC('f', 'm', 't', ' ');
        format.cksize = CWavExporter::kFormatBytes;
        Step(kCannotCreateChunk, [&] { return ::mmioCreateChunk(m_file, &format, 0) == 0; });
        WAVEFORMATEX bytes = ExportFormat();
        Step(kCannotWriteFormat, [&] {
            return ::mmioWrite(m_file, reinterpret_cast<HPSTR>(&bytes), CWavExporter::kFormatBytes) ==
                   CWavExporter::kFormatBytes;
        });
        Step(kCannotAscendFormat, [&] { return ::mmioAscend(m_file, &format, 0) == 0; });
        m_data.ckid = mmioFOURCC('d', 'a', 't', 'a');
        Step(kCannotCreateData, [&] { return ::mmioCreateChunk(m_file, &m_data, 0) == 0; });
        // Empties the default I/O buffer, which holds the header, before WriteBuffer puts the
        // render buffer in its place.
        Step(kCannotFlush, [&] { return ::mmioFlush(m_file, 0) == 0; });
    }

    // Hands the filled buffer to the I/O as its own and has it written.
    void WriteBuffer(SHORT* buffer, UINT bytes)
    {
        Step(kCannotSetBuffer, [&] {
            return ::mmioSetBuffer(m_file, reinterpret_cast<LPSTR>(buffer), static_cast<LONG>(bytes), 0) == 0;
        });
        Step(kCannotGetInfo, [&] { return ::mmioGetInfo(m_file, &m_info, 0) == 0; });
        if (m_failed) return;
        m_infoTaken = true;
        // Moving pchNext to the end marks the whole buffer as filled, and MMIO_DIRTY marks it as
        // changed; without the flag mmioAdvance would not write it to the file.
        m_info.pchNext = m_info.pchEndWrite;
        m_info.dwFlags |= MMIO_DIRTY;
        Step(kCannotAdvance, [&] { return ::mmioAdvance(m_file, &m_info, MMIO_WRITE) == 0; });
    }

    void Finish()
    {
        // Ends the direct buffer access begun by mmioGetInfo, so the file position is right again
        // before the chunks are closed.
        if (m_infoTaken) ::mmioSetInfo(m_file, &m_info, 0);
        Step(kCannotAscendData, [&] { return ::mmioAscend(m_file, &m_data, 0) == 0; });
        // The RIFF chunk is closed also after a failure, so the file's
        // chunks hold together as far as they were written.
        m_failed = !Check(kCannotAscendRiff, [&] { return m_file && ::mmioAscend(m_file, &m_riff, 0) == 0; }) ||
                   m_failed;
    }

private:
    template <typename Action>
    bool Check(UINT message, Action action)
    {
        // The fault is asked first, and when it answers true the action does not run at all. An
        // empty function counts as false.
        const bool ok = !(StepFault() && StepFault()(message)) && action();
        if (!ok) MessageBoxById(message);
        return ok;
    }
    template <typename Action>
    void Step(UINT message, Action action)
    {
        if (!m_failed && !Check(message, action)) m_failed = true;
    }

    HMMIO m_file = nullptr;
    MMCKINFO m_riff = {};
    MMCKINFO m_data = {};
    MMIOINFO m_info = {};
    // Set once m_info holds real values; with no buffer written, Finish must not hand the zeroed
    // record to mmioSetInfo.
    bool m_infoTaken = false;
    bool m_failed = false;
};

}  // namespace

void SetWavStepFault(WavStepFault fault) { StepFault() = std::move(fault); }

CWavExporter::CWavExporter()
{
    SetProgressTextId(640);
    SetProgressStepTicks(GetProgressStepTicks() * 3);
}

int CWavExporter::Write()
{
    WavWriter writer(GetTargetPath());
    writer.WriteHeader();
    if (!writer.Failed() && !AllocBuffer(static_cast<UINT>(GetBlockBytes() * kBufferBlocks)))
        writer.Fail(kCannotFlush);
    while (!writer.Failed() && IsRendering()) {
        RenderBlock();
        writer.WriteBuffer(GetBuffer(), GetBufferBytes());
    }
    // Runs after a failure too. The writer's destructor only closes the file, so the chunks must
    // be closed here.
    writer.Finish();
    return writer.Failed() ? 0 : 1;
}
