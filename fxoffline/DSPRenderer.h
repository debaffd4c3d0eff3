#pragma once
// The offline renderer: applies one effect destructively to a loaded track.
// Every sample of the track goes through an engine processor and is replaced
// by a new sample holding the result; the MIDI effects rewrite the track's
// pattern parts. Renders run on the calling thread under a wait cursor, with
// a status text that steps once per sample unless switched off.
//
// Every render follows one frame (RenderTrack): a track that owns a pool
// gets one new pool, reserved at the render's estimate, in which the pattern
// parts and the new samples are built. A render that fails leaves the track
// as it was: its samples, parts and pool untouched.
#include <functional>
#include <optional>

#include "engine/AudioObject.h"
#include "engine/PtrList.h"
#include "fxoffline/DSPRenderOps.h"
#include "mfc/WinTypes.h"

class CSample;
class CTrk;

constexpr WORD kRenderOk = 0;
constexpr WORD kRenderFailed = 0xFFFF;

// Where a note's sample starts, for the effects that follow note times.
struct NoteTime {
    double seconds = 0.0;         // the note-on, seconds into its pattern
    double patternSeconds = 1.0;  // length of the pattern holding it (1.0 when empty)
};

// One sample through one step: the old sample, the new one made in the
// current pool (null until made). 0 when made, 0xFFFF on failure.
using SampleStep = std::function<WORD(CSample* sample, CSample** made)>;
// The same for the note-timed effects: the note's time, or none when the
// track's notes are not split (the effect then uses its fixed start value).
using TimedSampleStep = std::function<WORD(CSample* sample, CSample** made, const std::optional<NoteTime>& note)>;
// An engine processor run from the source object into the sink object.
using EngineProcess = std::function<AudioError(AudioObject* source, AudioObject* sink)>;

// How one render runs the frame.
struct RenderPlan {
    UINT statusId = 0;                 // string-table text of the status; 0: none
    const char* statusText = nullptr;  // or a literal text (shown as it stands)
    DWORD estimate = 0;                // bytes of the new pool of a track that owns one
    bool repairPairs = true;           // re-bind stereo partners after the loop
    bool finishLengthChange = false;   // ring-out and single-sample pattern after the loop
};

// How a note-timed render splits and walks the notes.
struct NoteTiming {
    BOOL keepSamples = 0;          // do not split the notes into samples first
    bool messageOnFailure = true;  // show the internal-error message when the split fails
};

class CDSPRenderer : public DSPRenderOps {
public:
    CDSPRenderer();
    ~CDSPRenderer() override;
    CDSPRenderer(const CDSPRenderer&) = delete;
    CDSPRenderer& operator=(const CDSPRenderer&) = delete;

    // Every field back to its default (engine objects closed first).
    void Reset();
    void SetShowProgress(int show) { m_showProgress = show; }
    int GetShowProgress() const { return m_showProgress; }

    // Pitch and time.
    WORD PitchShift(CTrk* track, double ratio) override;
    WORD TimeStretch(CTrk* track, double factor, int searchFlag) override;
    WORD TimeStretchFast(CTrk* track, double factor, double pitchFactor, int fftLength) override;
    WORD TimeAdapter(CTrk* track, double factor, int pitchFlag, int stretchFlag, float tempo) override;
    WORD BeatTwister(CTrk* track, int shuffle, double timeRange, double pitchUp, double pitchDown,
                     double volumeFloor, int stretchFlag) override;

    // Filters and modulation.
    WORD Flange(CTrk* track, double lfoHz, double depth, double delay, double feedback, int keepSamples) override;
    WORD Chorus(CTrk* track, double voices, double lfoHz, double amplitude, double delay, double feedback) override;
    WORD WahWah(CTrk* track, double centreHz, double resonance, double gain, double lfoHz, double depthHz,
                int filterType, int keepSamples) override;
    WORD Distortion(CTrk* track, double overdrive, double gain) override;
    WORD LowPass(CTrk* track, double hz, double resonance, double gain) override;
    WORD HighPass(CTrk* track, double hz, double resonance, double gain) override;
    WORD BandPass(CTrk* track, double hz, double resonance, double gain) override;
    // The three filters as one: design 0 low pass, 1 band pass, 2 high pass.
    WORD Filter(CTrk* track, int design, double hz, double resonance, double gain);
    WORD FilterSweep(CTrk* track, double startHz, double endHz, int filterType, double resonance, double gain,
                     int keepSamples) override;
    WORD EnvelopeFollow(CTrk* track, double minHz, double resonance, double gain, double maxHz,
                        int filterType) override;
    WORD MultiFilterSweep(CTrk* track, double startHz, double endHz, double resonance, int spread, double mix,
                          int keepSamples) override;

    // Delays and reverb.
    WORD Delay(CTrk* track, double seconds, double wet, double feedback) override;
    WORD Reverb(CTrk* track, int count, double firstDelay, double delayRatio, double wet, double lineGain,
                double gainRatio, double dampingHz, double tailSeconds) override;
    WORD Chordinator(CTrk* track, int count, const double* frequencies, double feedback, double gain) override;
    WORD CombFilter(CTrk* track, int count, const double* frequencies, double width, double resonance,
                    double gain) override;
    WORD PitchedDelay(CTrk* track, double seconds, double feedback, int count, const double* frequencies) override;
    WORD DelaySweep(CTrk* track, double startSeconds, double endSeconds, double feedback, int flag) override;

    // Rhythm, MIDI and the rest.
    WORD Chopper(CTrk* track, double ramp, double hold, double silence, double level, int keepSamples) override;
    WORD ChopperSweep(CTrk* track, double startPeriod, double endPeriod, double rampFraction, double silenceFraction,
                      double level, int flag) override;
    WORD Reverse(CTrk* track, int slices, int order, int alignAttacks) override;
    WORD MultiTrigger(CTrk* track, int delayTicks, double feedback, int triggers, int tailMode, int volumeMode,
                      int delayMode) override;
    WORD LRProcessing(CTrk* track, int mode) override;
    WORD VolumeSweep(CTrk* track, double startGain, double endGain, int shape) override;

    // Per-sample steps the renders share (Beat Twister and Time Adapter use
    // the pitch and stretch steps too).
    WORD PitchShiftSample(CSample* sample, CSample** made, double ratio);
    WORD TimeStretchSample(CSample* sample, CSample** made, double factor, int searchFlag);
    WORD TimeStretchFastSample(CSample* sample, CSample** made, double factor, double pitchFactor, int fftLength);
    // One mono sample from a stereo sample and its partner.
    WORD LRProcessSample(CSample* sample, CSample** made, int mode);
    // A gain ramp over the sample's 16-bit values, in place.
    static void VolumeSweepSample(CSample* sample, double startGain, double endGain, int shape);

    // The frame. RenderTrack: wait cursor, status, pool switch at the plan's
    // estimate, pattern parts rebuilt, step for every sample, stereo
    // re-pairing and pool hand-over, then the length change when asked.
    // On any failure the track keeps its old samples, parts and pool.
    WORD RenderTrack(CTrk* track, const RenderPlan& plan, const SampleStep& step);
    // The same for the note-timed effects: the notes are split into samples
    // first (unless kept); a track whose notes are split walks its samples in
    // note order (trigger part's note-ons first, then the accompaniment's)
    // and gets no re-pairing; any other walks them plainly with no note time.
    WORD RenderTrackNoteTimed(CTrk* track, const RenderPlan& plan, const NoteTiming& timing,
                              const TimedSampleStep& step);

    // Shape A: source and sink over the sample, the process, the sink cloned
    // into a new sample whose tail is faded out (220 values). Shape B: the
    // same without the fade.
    WORD ProcessSampleFaded(CSample* sample, CSample** made, const EngineProcess& process);
    WORD ProcessSample(CSample* sample, CSample** made, const EngineProcess& process);
    // After a process into the sink: a new sample from the sink's contents
    // (the sink's buffer freed when it is the renderer's), faded or not.
    WORD CloneFromSink(CSample* sample, CSample** made, bool fadeTail);

    // Engine set-ups over one sample (0, or 0xFFFF; CloseObjects releases
    // whatever was made either way).
    WORD OpenObjects(CSample* sample, int extraInputs, int extraOutputs);
    WORD OpenObjectsSized(CSample* sample, int32_t** buffer, DWORD values);
    WORD OpenBlockObjects(CSample* sample, int frames);
    WORD OpenSourceOnly(CSample* sample);
    void CloseObjects();
    // Both scratch buffers with room for n 16-bit values.
    WORD AllocScratch(int values);
    void FreeScratch();

    // Shared track operations.
    static void RepairStereoPairs(CTrk* track, int count);
    static void ApplyGain(CTrk* track, double gain);
    // Ring-out on both parts; a single-sample track's pattern rebuilt for
    // its new length. 1, or what rebuilding the pattern returns.
    static int FinishLengthChange(CTrk* track);
    // size(scale) x factor: the bytes the track's parts and samples need in
    // a pool with every sample's data scaled, truncated; a size no pool can
    // have gives 0xFFFFFFFF, which no reservation grants.
    static DWORD PoolEstimate(const CTrk* track, double scale, double factor = 1.0);
    void ShowEffectStatus(UINT stringId);

    // The engine objects of the current step (null between steps).
    AudioObject* Source() const { return m_source; }
    AudioObject* Sink() const { return m_sink; }
    PtrList* ExtraInputs() const { return m_extraInputs; }
    PtrList* ExtraOutputs() const { return m_extraOutputs; }
    BYTE* ScratchInput() const { return m_scratchIn; }
    BYTE* ScratchOutput() const { return m_scratchOut; }
    int GetBlockLength() const { return m_blockLength; }
    BOOL SinkBufferIsEngines() const { return m_sinkBufferIsEngines; }

    // Frames of the sample's data (-1 when too many for the engine).
    int SampleFrames(const CSample* sample) const;

private:
    WORD OpenFormats(CSample* sample);
    WORD OpenSource(CSample* sample);
    WORD ProcessInto(CSample* sample, CSample** made, const EngineProcess& process, bool fadeTail);
    void ShowPlanStatus(const RenderPlan& plan);
    WORD RenderSamples(CTrk* track, const RenderPlan& plan, const SampleStep& step);

    AudioObject* m_sink = nullptr;
    AudioObject* m_source = nullptr;
    AudioFormat* m_sourceFormat = nullptr;
    AudioFormat* m_sinkFormat = nullptr;
    PtrList* m_extraInputs = nullptr;
    PtrList* m_extraOutputs = nullptr;
    int m_showProgress = 1;
    BOOL m_sinkBufferIsEngines = 1;
    int m_blockLength = 128;
    BYTE* m_scratchIn = nullptr;
    BYTE* m_scratchOut = nullptr;
};

// Makes CDSPRenderer the renderer of every Apply call. Start-up calls it once.
void InstallDSPRenderer();

// A second engine object of the other kind over the same buffer, format
// and current length: readable over a writable memory object, writable over
// a readable one. 0; 4 when the object is null, has no buffer or format, or
// is of another kind; 2 when the new object cannot be made.
AudioError AudioObjectAlias(AudioObject* object, AudioObject** alias);

// The value clamped to the 16-bit range.
inline short Clamp16(int value)
{
    return (short)(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}
// v x gain truncated toward zero and clamped to 16 bits (NaN gives 0).
short ScaleClamp16(int value, double gain);

// Creates (truncating) a binary file of n 16-bit values; 1, or 0 when it
// cannot be written.
int WriteRawFile(const char* path, const short* values, DWORD n);

// Beat analysis of n 16-bit values at 44,100 per second with an averaging
// window of w values: shows the tempo of each bar and writes
// "amplitude.raw"; returns what that write returned.
int DetectBeats(const short* values, DWORD n, int window);
// The analysis input as the bar tempos alone (26 of them), for tests.
void DetectBarTempos(const short* values, DWORD n, int window, double tempos[26]);
// Writes the first and second differences as "first.raw" and "second.raw";
// returns the second write's result.
int DumpDifferences(const short* values, DWORD n);
