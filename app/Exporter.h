#pragma once
// The base of the exporters: renders the current mix offline, one mixer
// block at a time, into a buffer that the format writer of a subclass
// stores. Export() runs the whole protocol; the subclass's Write() loops
// while IsRendering(), calling RenderBlock() for each buffer.
#include "app/ExportInfo.h"
#include "mfc/Object.h"
#include "mfc/String.h"

#include <windows.h>

#include <memory>

class CSong;

class CExporter : public CObject {
public:
    CExporter();
    ~CExporter() override;
    CExporter(const CExporter&) = delete;
    CExporter& operator=(const CExporter&) = delete;

    // Copies the author, title, copyright and quality of the record.
    void SetInfo(const CExportInfo& info);
    // Renders the song into path: 1 when written, 0 after a failure (the
    // target test's message is the base's, the format's messages are the
    // subclass's). The studio's real-time state is restored on every way out.
    int Export(CSong* song, const CString& path);

    const CString& GetAuthor() const { return m_author; }
    const CString& GetTitle() const { return m_title; }
    const CString& GetCopyright() const { return m_copyright; }
    int GetQuality() const { return m_quality; }
    int GetBlockBytes() const { return m_blockBytes; }
    SHORT* GetBuffer() const { return m_buffer.get(); }
    UINT GetBufferBytes() const { return m_bufferBytes; }
    int GetElapsedMs() const { return m_elapsedMs; }
    const CString& GetTargetPath() const { return m_targetPath; }
    DWORD GetTick() const { return m_tick; }
    int GetBlocksRendered() const { return m_blocksRendered; }
    // True until the song has ended and no voice sounds any more.
    bool IsRendering() const { return !m_finished; }

    // Bytes of one mixer block: 64 stereo frames of 16-bit samples.
    static constexpr int kBlockBytes = 256;
    // Length of one block in milliseconds (64 frames at 44,100 Hz).
    static constexpr double kMsPerBlock = 64000.0 / 44100.0;
    // Once the song has ended, voices that still sound after this long
    // (a sample held in a loop) are cut off: the studio's own stop waits
    // as long for the output to drain.
    static constexpr int kTailLimitMs = 10000;

protected:
    // Prepares the encoder before anything is rendered; 0 stops the export.
    virtual int Begin() { return 1; }
    // Renders the whole mix into the target; 1 on success.
    virtual int Write() = 0;

    // Replaces the render buffer by a zeroed one of bytes; false (and no
    // buffer, size 0) when memory runs out.
    bool AllocBuffer(UINT bytes);
    void FreeBuffer();

    // The offline protocol: BeginRender puts the studio into the offline
    // state (0 when the mixer or the song cannot start), RenderBlock fills
    // the whole buffer with whole blocks and returns true once rendering has
    // finished, EndRender puts the real-time state back.
    int BeginRender();
    bool RenderBlock();
    void EndRender();

    void SetProgressTextId(int id) { m_progressTextId = id; }
    void SetProgressStepTicks(UINT ticks) { m_progressStepTicks = ticks; }
    UINT GetProgressStepTicks() const { return m_progressStepTicks; }
    void SetQuality(int quality) { m_quality = quality; }
    void SetShowProgress(bool show) { m_showProgress = show; }

private:
    int TestTarget();
    void StepProgress();

    bool m_showProgress = true;
    int m_progressTextId = 644;
    UINT m_progressStepTicks = 350;
    CSong* m_song = nullptr;
    int m_blocksRendered = 0;
    int m_elapsedMs = 0;
    double m_tickPos = 0.0;
    DWORD m_tick = 0;
    int m_blockBytes = kBlockBytes;
    UINT m_lastProgressTick = 0;
    bool m_finished = false;
    int m_tailBlocks = 0;
    HCURSOR m_savedCursor = nullptr;
    CString m_author;
    CString m_title;
    CString m_copyright;
    int m_quality = 0;
    CString m_targetPath;  // the file being written (beside the target)
    CString m_finalPath;   // the file the export replaces when it succeeds
    std::unique_ptr<SHORT[]> m_buffer;
    UINT m_bufferBytes = 0;
};
