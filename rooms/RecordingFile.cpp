// The take file: a RIFF/WAVE file written buffer by buffer from the input
// device's blocks, finished and passed through the trim pass at close.
#include <cstring>
#include <string>

#include "app/MainWindow.h"
#include "app/WaitCursor.h"
#include "model/Performance.h"
#include "rooms/Recorder.h"
#include "rooms/trim/TrimPass.h"
#include "util/MessageBoxes.h"

namespace {

struct TakeFile {
    HMMIO file = nullptr;
    MMCKINFO riff{};
    MMCKINFO chunk{};
    // The data chunk's end after the last block written whole.
    LONG goodEnd = 0;
    std::string path;
};

// Drops what a failed write left past the last whole block.
void CutAfterLastWholeBlock(const std::string& path, LONG end)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (SetFilePointer(file, end, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER) SetEndOfFile(file);
    CloseHandle(file);
}

TakeFile& Take()
{
    static TakeFile take;
    return take;
}

enum : UINT {
    kCannotCreateFormatChunk = 74,
    kCannotWriteFormat = 75,
    kCannotAscendFormat = 76,
    kCannotCreateDataChunk = 77,
    kCannotWriteData = 78,
    kCannotAscendRiff = 79,
};

int FailAndClose(UINT message)
{
    mmioClose(Take().file, 0);
    Take().file = nullptr;  // nothing may write through the closed handle
    MessageBoxById(message);
    return 1;
}

int OpenTake(const char* path)
{
    TakeFile& take = Take();
    take.path = path;
    take.file = mmioOpenA(const_cast<char*>(path), nullptr, MMIO_CREATE | MMIO_WRITE);
    if (!take.file) {
        MessageBoxById(73);
        MessageBoxA(g_hMainWnd, path, "Cannot create input file!", MB_OK);
        return 1;
    }
    take.riff = MMCKINFO{};
    take.riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioCreateChunk(take.file, &take.riff, MMIO_CREATERIFF)) return FailAndClose(kCannotCreateFormatChunk);
    take.chunk = MMCKINFO{};
    take.chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    take.chunk.cksize = sizeof(WAVEFORMATEX);
    if (mmioCreateChunk(take.file, &take.chunk, 0)) return FailAndClose(kCannotCreateFormatChunk);
    const WAVEFORMATEX& format = Recorder().format;
    if (mmioWrite(take.file, reinterpret_cast<const char*>(&format), sizeof format) != sizeof format)
        return FailAndClose(kCannotWriteFormat);
    if (mmioAscend(take.file, &take.chunk, 0)) return FailAndClose(kCannotAscendFormat);
    take.chunk = MMCKINFO{};
    take.chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioCreateChunk(take.file, &take.chunk, 0)) return FailAndClose(kCannotCreateDataChunk);
    if (mmioFlush(take.file, 0)) return FailAndClose(kCannotWriteData);
    take.goodEnd = mmioSeek(take.file, 0, SEEK_CUR);
    return 0;
}

TakeBlockWriter g_blockWriter = nullptr;

LONG WriteToTake(HMMIO file, const char* data, LONG bytes)
{
    return g_blockWriter ? g_blockWriter(file, data, bytes) : mmioWrite(file, data, bytes);
}

// The file is opened without an I/O buffer of its own, so the block goes
// from the device's buffer straight to the file.
int WriteBlock(WAVEHDR* header)
{
    TakeFile& take = Take();
    if (!take.file) return 0;
    RecorderState& recorder = Recorder();
    ++recorder.buffersWritten;
    const LONG bytes = static_cast<LONG>(header->dwBytesRecorded);
    if (bytes > 0 && WriteToTake(take.file, header->lpData, bytes) != bytes) return 4;
    take.goodEnd = mmioSeek(take.file, 0, SEEK_CUR);
    return 0;
}

int CloseTake()
{
    TakeFile& take = Take();
    if (!take.file) return 0;
    // After a failed write the data ends with the last block written whole.
    if (Recorder().writeFailed) mmioSeek(take.file, take.goodEnd, SEEK_SET);
    if (mmioAscend(take.file, &take.chunk, 0)) {
        FailAndClose(kCannotAscendFormat);
        return 1;
    }
    if (mmioAscend(take.file, &take.riff, 0)) {
        FailAndClose(kCannotAscendRiff);
        return 1;
    }
    mmioClose(take.file, 0);
    take.file = nullptr;
    if (Recorder().writeFailed) CutAfterLastWholeBlock(take.path, take.goodEnd);
    if (!Recorder().autoStop) {
        WaitCursor wait;
        TrimRecordedFile();
    }
    return 0;
}

}  // namespace

int WriteRecordingChunk(int kind, const char* path, WAVEHDR* header)
{
    if (Recorder().monitoring) return 0;
    switch (kind) {
    case kTakeOpen: return OpenTake(path);
    case kTakeData: return header ? WriteBlock(header) : 0;
    case kTakeClose: return CloseTake();
    default: return 0;
    }
}

void SetTakeBlockWriter(TakeBlockWriter writer) { g_blockWriter = writer; }

bool IsTakeFileOpen() { return Take().file != nullptr; }

bool ReplaceFile(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
    // Onto another drive: a whole copy beside the target replaces it in one
    // move, so a failed copy leaves the file there as it was.
    const std::string beside = to + ".part";
    if (!CopyFileA(from.c_str(), beside.c_str(), FALSE) ||
        !MoveFileExA(beside.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(beside.c_str());
        return false;
    }
    DeleteFileA(from.c_str());
    return true;
}

int TrimRecordedFile()
{
    if (!g_pPerformance) return 0;
    const CPerformance& settings = *g_pPerformance;
    TrimPassSettings pass{settings.m_trimSilence != 0,       settings.m_adjustGain != 0,
                          settings.m_silenceThresholdLevel, settings.m_gainTargetLevel,
                          settings.m_silencePreTime,        settings.m_silencePostTime};
    const std::string& takePath = Recorder().takePath;
    const TrimPassResult result = RunTrimPass(takePath, pass);
    if (result.message) MessageBoxById(result.message);
    if (!result.trimmedReady) return result.result;
    if (!ReplaceFile(TrimmedPathFor(takePath), takePath)) {
        MessageBoxById(72);
        return 1;
    }
    return 0;
}
