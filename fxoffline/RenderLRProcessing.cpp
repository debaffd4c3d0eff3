// LR processing: every stereo pair of a track becomes one mono sample (left,
// right, difference or mix); the mix with analysis also runs the beat
// analysis on each pair.
#include <vector>

#include "fxoffline/DSPRenderer.h"
#include "fxoffline/RenderFeedback.h"
#include "fxoffline/TrackRebuild.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {
constexpr int kBeatWindow = 2205;
constexpr BYTE kCentrePan = 99;  // the middle of the 0..198 pan scale
constexpr BYTE kCentre = 64;

bool WritesOutput(int mode) { return mode >= 1 && mode <= 5; }
}  // namespace

WORD CDSPRenderer::LRProcessing(CTrk* track, int mode)
{
    // The other modes write nothing: the track stays as it is.
    if (!WritesOutput(mode))
        return kRenderOk;
    RenderWaitCursor cursor;
    if (m_showProgress == 1)
        CurrentRenderFeedback().BeginStatus("LR PROCESSING...");
    TrackRebuild rebuild(*track);
    if (!rebuild.Begin(PoolEstimate(track, 1.0)))
        return kRenderFailed;
    // Pairs are stored left at i, right at i + 1; the walk ends at the
    // first sample that is not stereo.
    int i = 0;
    for (; i < track->GetSampleCount(); i += 2) {
        CSample* sample = track->GetSample(i);
        if (!sample || !sample->m_stereo)
            break;
        CSample* made = nullptr;
        if (LRProcessSample(sample, &made, mode) != kRenderOk)
            return kRenderFailed;
        rebuild.Add(made);
        if (m_showProgress == 1)
            CurrentRenderFeedback().StepStatus();
    }
    if (!rebuild.KeepFrom(i))
        return kRenderFailed;
    rebuild.Commit();
    return kRenderOk;
}

WORD CDSPRenderer::LRProcessSample(CSample* sample, CSample** made, int mode)
{
    *made = nullptr;
    if (!sample || !sample->GetData() || !WritesOutput(mode))
        return kRenderFailed;
    const DWORD bytes = sample->GetDataSize();
    const DWORD n = bytes / 2;
    const auto* own = reinterpret_cast<const short*>(sample->GetData());
    const CSample* partner = sample->m_stereo && sample->m_pPartner ? sample->m_pPartner : sample;
    const auto* other = reinterpret_cast<const short*>(partner->GetData());
    // A partner shorter than its sample reads as silence past its end.
    const DWORD otherCount = other ? partner->GetDataSize() / 2 : 0;
    if (mode == 5) {
        DetectBeats(own, n, kBeatWindow);
        DumpDifferences(own, n);
    }
    std::vector<short> output((bytes + 1) / 2, 0);
    for (DWORD v = 0; v < n; ++v) {
        const int right = v < otherCount ? other[v] : 0;
        switch (mode) {
        case 1: output[v] = own[v]; break;
        case 2: output[v] = static_cast<short>(right); break;
        case 3: output[v] = Clamp16(own[v] - right); break;
        default: output[v] = static_cast<short>((own[v] + right) >> 1); break;
        }
    }
    *made = sample->Clone(reinterpret_cast<BYTE*>(output.data()), bytes, FALSE);
    if (!*made)
        return kRenderFailed;
    (*made)->m_stereo = 0;
    (*made)->m_pPartner = nullptr;
    (*made)->m_basePan = kCentrePan;
    (*made)->ApplyBasePan();
    (*made)->SetPan(kCentre);
    return kRenderOk;
}
