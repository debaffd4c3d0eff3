#include "app/Exporter.h"

#include <algorithm>
#include <cstdio>

#include "app/MainWindow.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/MixerApi.h"
#include "mixer/EffectChain.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#include "util/StatusLine.h"

namespace {

constexpr LONG kExportRate = 44100;
// Blocks after the song's end that voices may still ring for.
constexpr int kTailLimitBlocks = static_cast<int>(CExporter::kTailLimitMs / CExporter::kMsPerBlock);

LONG StudioRate() { return g_PerformanceSwitches.highSampleRate ? 44100 : 22050; }

void SetOfflineFlags(CSong* song, BOOL on)
{
    if (g_pSynth) g_pSynth->SetExporting(on);
    if (song) song->SetExporting(on);
}

// The written file's name while it is written: the target is replaced only
// once the whole file is there, so a failed export keeps the previous one.
// A name already taken (a file of the user's) is passed over, since the
// working file is truncated while written and removed after a failure.
CString WorkingPath(const CString& target)
{
    CString path = target + ".new";
    for (int n = 2; n < 100 && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; ++n)
        path.Format("%s.new%d", static_cast<LPCTSTR>(target), n);
    return path;
}

CString CauseText(int cause)
{
    if (cause == CFileException::accessDenied) return LoadResString(643);
    if (cause == CFileException::sharingViolation || cause == CFileException::lockViolation)
        return LoadResString(642);
    CString text;
    text.Format("Unknown cause of export failure: %d.", cause);
    return text;
}

void ShowTargetFailure(const CString& target, int cause)
{
    CString text;
    text.Format(LoadResString(641), static_cast<LPCTSTR>(target), static_cast<LPCTSTR>(CauseText(cause)));
    StudioMessageBox(g_hMainWnd, text, MB_OK | MB_ICONWARNING);
}

// Opens a file for writing the way the export will and lets it go again:
// a new file is removed, an existing one keeps its bytes. Throws the open's
// or the close's file exception.
void ProbeWritable(const CString& path)
{
    const bool existed = ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    UINT flags = CFile::modeWrite | CFile::shareExclusive | CFile::modeCreate;
    if (existed) flags |= CFile::modeNoTruncate;
    CFile file(path, flags);
    file.Close();
    if (!existed) CFile::Remove(path);
}

}  // namespace

CExporter::CExporter()
{
    if (m_showProgress && g_hMainWnd) ::UpdateWindow(g_hMainWnd);
}

CExporter::~CExporter() { FreeBuffer(); }

void CExporter::SetInfo(const CExportInfo& info)
{
    m_author = info.author;
    m_title = info.title;
    m_copyright = info.copyright;
    m_quality = info.quality;
}

bool CExporter::AllocBuffer(UINT bytes)
{
    FreeBuffer();
    m_buffer.reset(new (std::nothrow) SHORT[(bytes + 1) / 2]());
    m_bufferBytes = m_buffer ? bytes : 0;
    return m_buffer != nullptr;
}

void CExporter::FreeBuffer()
{
    m_buffer.reset();
    m_bufferBytes = 0;
}

int CExporter::Export(CSong* song, const CString& path)
{
    m_song = song;
    m_lastProgressTick = 0;
    if (!BeginRender()) {
        EndRender();
        return 0;
    }
    m_finalPath = path;
    m_targetPath = WorkingPath(path);
    if (!Begin()) {
        EndRender();
        ::DeleteFileA(m_targetPath);
        return 0;
    }
    int result = TestTarget() ? Write() : 0;
    if (result && !::MoveFileExA(m_targetPath, path, MOVEFILE_REPLACE_EXISTING)) {
        ShowTargetFailure(path, CFileException::OsErrorToException(static_cast<LONG>(::GetLastError())));
        result = 0;
    }
    if (!result) ::DeleteFileA(m_targetPath);
    m_targetPath = path;
    EndRender();
    return result;
}

// The file to write and the file it replaces must both be writable.
int CExporter::TestTarget()
{
    try {
        ProbeWritable(m_targetPath);
        ProbeWritable(m_finalPath);
        return 1;
    } catch (CFileException* error) {
        const int cause = error->m_cause;
        error->Delete();
        ShowTargetFailure(m_finalPath, cause);
        return 0;
    }
}

int CExporter::BeginRender()
{
    m_savedCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // A take being played or recorded ends first, as a stop ends it, so that
    // what was recorded is in the performance the export renders.
    if (m_song && m_song->IsPlaying()) m_song->Stop();
    SetOfflineFlags(m_song, 1);
    m_blockBytes = kBlockBytes;
    MixerClose();
    MixerOpen(g_PerformanceSwitches.maxVoices, kExportRate);
    if (MixerError() >= 256) return 0;
    if (!m_song) return 0;
    // The render only plays the performance: a start in record mode would
    // clear it for a new take.
    m_song->m_modeBits = kModePlayBack;
    m_song->StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0);
    if (!m_song->IsPlaying()) return 0;
    m_song->m_modeBits = kModePlayBack;
    if (m_showProgress) BeginStatusAnimation(LoadResString(static_cast<UINT>(m_progressTextId)));
    MixerInitRealTimeDSP();
    if (g_pDSPPresets) {
        // The recorded pad moves replay over the presets as stored, not
        // over wherever the pad last left them.
        g_pDSPPresets->ReturnToLoadedValues();
        g_pDSPPresets->SetTempo(m_song->GetTempo());
        g_pDSPPresets->ApplyCurrent();
        g_pDSPPresets->StartPlayback(0);
    }
    // The effects start from silence, every preset's (delay lines, filter and
    // damping memories, flange LFOs), not with what the studio or an earlier
    // export left in them: the render depends on the mix alone, and two
    // exports of it are the same sound. The request is served by the first
    // rendered block.
    MixerRestartEffects();
    m_blocksRendered = 0;
    m_elapsedMs = 0;
    m_tickPos = 0.0;
    m_tick = 0;
    m_tailBlocks = 0;
    m_finished = false;
    return 1;
}

bool CExporter::RenderBlock()
{
    SHORT* buffer = m_buffer.get();
    const UINT blocks = buffer ? m_bufferBytes / static_cast<UINT>(m_blockBytes) : 0;
    if (buffer) std::fill(buffer, buffer + m_bufferBytes / 2, SHORT(0));
    for (UINT b = 0; b < blocks; ++b) {
        const bool ended = !m_song->IsPlaying();
        if (!ended) {
            m_song->ProcessTick(m_tick);
            StopPastTheEnd();
        }
        m_tickPos += static_cast<double>(m_song->GetTicksPerMs()) * kMsPerBlock;
        m_tick = static_cast<DWORD>(m_tickPos);
        m_elapsedMs = static_cast<int>(m_blocksRendered * kMsPerBlock);
        if (g_pDSPPresets) g_pDSPPresets->PlayXY(static_cast<DWORD>(m_elapsedMs));
        MixerSynthesizeBlock(buffer + b * (m_blockBytes / 2));
        ++m_blocksRendered;
        if (ended) ++m_tailBlocks;
    }
    StepProgress();
    if (!m_song->IsPlaying() && (MixerActiveVoices() == 0 || m_tailBlocks >= kTailLimitBlocks)) m_finished = true;
    // Nothing can be rendered without a buffer: the export ends instead of
    // waiting for a song that never advances.
    if (!blocks) m_finished = true;
    return m_finished;
}

// A performance without its end marker (or none at all) would play for
// ever: it ends, as a live stop would end it, once the render has passed
// its last event, the end tail and one bar.
void CExporter::StopPastTheEnd()
{
    if (!m_song->IsPlaying()) return;
    CSessionList& session = m_song->GetSession(0);
    DWORD bound = 0;
    if (!session.IsEmpty()) {
        const DWORD tail = static_cast<DWORD>(std::max(0, m_song->m_prefs.m_endDelayTicks));
        const DWORD bar = static_cast<DWORD>(m_song->m_beatsPerBar) * static_cast<DWORD>(std::max(m_song->m_ticksPerBeat, 0));
        bound = session.GetEndTick() + tail + bar;
    }
    if (m_tick >= bound) m_song->StopAndWait();
}

void CExporter::StepProgress()
{
    if (m_showProgress && m_tick - m_lastProgressTick >= m_progressStepTicks) {
        StepStatusAnimation();
        m_lastProgressTick += m_progressStepTicks;
    }
}

void CExporter::EndRender()
{
    MixerClose();
    MixerOpen(g_PerformanceSwitches.maxVoices, StudioRate());
    if (g_PerformanceSwitches.useMmx)
        MixerEnableMMX();
    else
        MixerDisableMMX();
    // A render cut short leaves the decks running: they stop as at the end.
    if (m_song && m_song->IsPlaying()) m_song->StopNow();
    SetOfflineFlags(m_song, 0);
    if (m_showProgress) EndStatusAnimation();
    ::SetCursor(m_savedCursor);
}
