// The frame every render follows: wait cursor and status, the track rebuilt
// apart (new pool, new parts), each sample through the render's step, then
// the new track installed; and the track operations the renders share.
#include <cmath>

#include "fxoffline/DSPRenderer.h"
#include "fxoffline/EffectText.h"
#include "fxoffline/RenderFeedback.h"
#include "fxoffline/TrackRebuild.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {
constexpr UINT kInternalError = 238;

// Only the value 1 shows progress, the same test ShowPlanStatus makes.
void StepStatus(int showProgress)
{
    if (showProgress == 1)
        CurrentRenderFeedback().StepStatus();
}

// Seconds of a tick count at the track's tempo (480 ticks per beat).
double TickSeconds(DWORD tick, float tempo) { return tempo > 0.0f ? tick / (tempo * 8.0) : 0.0; }

// The note-on ticks of a part's whole pattern; false when they cannot be read.
bool NoteOnTicks(CTrack* part, CDWordArray& ticks)
{
    // A missing part or pattern counts as success with no ticks, so the note loop simply passes
    // over that part.
    return !part || !part->GetPattern() || part->GetPattern()->GetNoteOnTimes(ticks, 0) == 0;
}

// 1920 ticks at tempo 120 give 1920 / (120 * 8) = 2 seconds. A missing or empty pattern counts as
// 1 second rather than 0.
double PatternSeconds(CTrack* part, float tempo)
{
    const DWORD length = part && part->GetPattern() ? part->GetPattern()->GetLength() : 0;
    return length == 0 ? 1.0 : TickSeconds(length, tempo);
}
}  // namespace

void CDSPRenderer::ShowEffectStatus(UINT stringId)
{
    CString text = EffectText(stringId) + "...";
    CurrentRenderFeedback().BeginStatus(text);
}

// A ready text wins over a string id; with neither, no status is started.
void CDSPRenderer::ShowPlanStatus(const RenderPlan& plan)
{
    if (m_showProgress != 1)
        return;
    if (plan.statusText)
        CurrentRenderFeedback().BeginStatus(plan.statusText);
    else if (plan.statusId)
        ShowEffectStatus(plan.statusId);
}

// The cursor object restores the old cursor on every way out. RenderSamples is kept apart so that
// the note-timed render, which has set up its own cursor and status, can share the loop.
WORD CDSPRenderer::RenderTrack(CTrk* track, const RenderPlan& plan, const SampleStep& step)
{
    RenderWaitCursor cursor;
    ShowPlanStatus(plan);
    return RenderSamples(track, plan, step);
}

WORD CDSPRenderer::RenderSamples(CTrk* track, const RenderPlan& plan, const SampleStep& step)
{
    const int count = track->GetSampleCount();
    TrackRebuild rebuild(*track);
    if (!rebuild.Begin(plan.estimate))
        return kRenderFailed;
    for (int i = 0; i < count; ++i) {
        CSample* made = nullptr;
        // A step may fail after setting made, or succeed without setting it; both end the render.
        // Returning before Commit means the samples added so far are never installed.
        if (step(track->GetSample(i), &made) != kRenderOk || !made) {
            delete made;
            return kRenderFailed;
        }
        rebuild.Add(made);
        StepStatus(m_showProgress);
    }
    rebuild.Commit();
    // Both follow-ups work on the track itself, so they must come after Commit has put the new
    // samples there.
    if (plan.repairPairs)
        RepairStereoPairs(track, track->GetSampleCount());
    if (plan.finishLengthChange)
        FinishLengthChange(track);
    return kRenderOk;
}

WORD CDSPRenderer::RenderTrackNoteTimed(CTrk* track, const RenderPlan& plan, const NoteTiming& timing,
                                        const TimedSampleStep& step)
{
    RenderWaitCursor cursor;
    ShowPlanStatus(plan);
    // Splitting changes the track's samples, so it comes before the sample count is read and the
    // rebuild begins.
    if (!timing.keepSamples && track->SplitNotesIntoSamples(0) != 0) {
        if (timing.messageOnFailure)
            ShowEffectMessage(kInternalError);
        return kRenderFailed;
    }
    // Without split notes a sample has no single start time, so the step gets no note. The plan is
    // copied to switch on pair repair, which the caller's plan may not have asked for.
    if (!track->AreNotesSplit()) {
        RenderPlan plain = plan;
        plain.repairPairs = true;
        return RenderSamples(track, plain, [&](CSample* sample, CSample** made) {
            return step(sample, made, std::nullopt);
        });
    }

    // Samples in note order: the trigger part's note-ons, then the
    // accompaniment's, each note's sample starting where the note falls.
    const int count = track->GetSampleCount();
    TrackRebuild rebuild(*track);
    if (!rebuild.Begin(plan.estimate))
        return kRenderFailed;
    CDWordArray triggerTicks, accompanimentTicks;
    if (!NoteOnTicks(rebuild.Trigger(), triggerTicks)) {
        ShowEffectMessage(kInternalError);
        return kRenderFailed;
    }
    if (!NoteOnTicks(rebuild.Accompaniment(), accompanimentTicks))
        return kRenderFailed;
    const float tempo = track->GetTempo();
    // Runs on across both parts. With 3 trigger notes, 5 accompaniment notes and 10 samples, the
    // parts take samples 0 to 2 and 3 to 7, and KeepFrom gets 8. With 6 samples the accompaniment
    // stops after its third note.
    int i = 0;
    for (auto [part, ticks] : {std::pair<CTrack*, CDWordArray*>{rebuild.Trigger(), &triggerTicks},
                               {rebuild.Accompaniment(), &accompanimentTicks}}) {
        const double patternSeconds = PatternSeconds(part, tempo);
        for (int n = 0; n < ticks->GetSize() && i < count; ++n, ++i) {
            CSample* made = nullptr;
            const NoteTime note{TickSeconds((*ticks)[n], tempo), patternSeconds};
            if (step(track->GetSample(i), &made, note) != kRenderOk || !made) {
                delete made;
                return kRenderFailed;
            }
            rebuild.Add(made);
            StepStatus(m_showProgress);
        }
    }
    // Samples no note reaches stay as they are.
    if (!rebuild.KeepFrom(i))
        return kRenderFailed;
    rebuild.Commit();
    if (plan.finishLengthChange)
        FinishLengthChange(track);
    return kRenderOk;
}

// Rebuilt samples need partner pointers to each other, not to the old ones. Pairing goes by index
// alone: 4 points to 5 and 5 to 4, so pairs must start at even positions.
void CDSPRenderer::RepairStereoPairs(CTrk* track, int count)
{
    for (int i = 0; i < count; ++i) {
        CSample* sample = track->GetSample(i);
        if (!sample || !sample->m_stereo)
            continue;
        // Left at an even index, its right after it.
        sample->m_pPartner = track->GetSample(i % 2 ? i - 1 : i + 1);
    }
}

// Works in place on the track's own samples, with no rebuild. The data is read as 16-bit values
// whatever the sample's depth, and an odd last byte is left alone.
void CDSPRenderer::ApplyGain(CTrk* track, double gain)
{
    for (int i = 0; i < track->GetSampleCount(); ++i) {
        CSample* sample = track->GetSample(i);
        if (!sample || !sample->GetData())
            continue;
        auto* values = reinterpret_cast<short*>(sample->GetData());
        const DWORD n = sample->GetDataSize() / 2;
        for (DWORD v = 0; v < n; ++v)
            values[v] = ScaleClamp16(values[v], gain);
    }
}

// Lets notes ring past their note-offs in both parts, so that lengthened samples are not cut
// short. Returns 1 when there is no pattern to remake.
int CDSPRenderer::FinishLengthChange(CTrk* track)
{
    if (CTrack* part = track->GetAccompaniment())
        part->SetNoteOffsRing(1);
    if (CDirectionTrack* part = track->GetTriggerPart())
        part->SetNoteOffsRing(1);
    return track->IsMadeFromWave() ? track->MakeSamplePattern() : 1;
}

// Clamps before converting, because casting a double outside the int range, or NaN, is undefined.
// 20000 * 2 gives 32767, and -3 * 0.5 gives -1, as the fraction is dropped towards zero.
short ScaleClamp16(int value, double gain)
{
    const double scaled = value * gain;
    if (std::isnan(scaled))
        return 0;
    if (scaled <= -32768.0)
        return -32768;
    if (scaled >= 32767.0)
        return 32767;
    return static_cast<short>(static_cast<int>(scaled));
}

// Returns the bytes the new pool needs, or 0xFFFFFFFF when no pool could hold them. A pool of
// 1000000 bytes with factor 1.5 gives 1500000.
DWORD CDSPRenderer::PoolEstimate(const CTrk* track, double scale, double factor)
{
    constexpr double kNoPool = 4294967295.0;
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // negative values.
    if (!(scale >= 0.0 && factor >= 0.0))
        return 0xFFFFFFFFu;
    // A scaled sample that no pool could hold makes the whole estimate so.
    double scaled = 0.0;
    for (int i = 0; i < track->GetSampleCount(); ++i)
        if (const CSample* sample = track->GetSample(i))
            scaled += sample->GetDataSize() * scale;
    // The sum is kept in double, where it cannot wrap, and tested before GetPoolSize is asked for
    // the same scale.
    if (scaled >= kNoPool)
        return 0xFFFFFFFFu;
    const double bytes = static_cast<double>(track->GetPoolSize(scale)) * factor;
    // The limit is tested before the cast, since a double too large for a DWORD has no defined
    // conversion.
    return bytes < kNoPool ? static_cast<DWORD>(bytes) : 0xFFFFFFFFu;
}
