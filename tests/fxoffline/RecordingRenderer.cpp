/*
 * Stands in for the real renderer by writing down what the effects ask of it. The constructor of
 * RendererRecording installs a factory that counts and returns a Recorder; its render methods turn
 * their arguments into doubles and pass them to Log, which appends to the recording and picks the
 * result. Recorders hold a reference to the recording and change its counters even when destroyed,
 * so the recording must outlive them. Names to fail have to be in the failing set before the
 * render is called.
 */
#include "RecordingRenderer.h"

#include <memory>

namespace {

// No audio is touched: the track pointer is stored, not followed, so a test may pass a track whose
// samples would not render.
class Recorder final : public DSPRenderOps {
public:
    // Paired with the decrement in the destructor, so alive falls back to 0 once the renderers
    // handed out are destroyed, while made keeps counting up.
    explicit Recorder(RendererRecording& log) : m_log(log) { ++m_log.alive; }
    ~Recorder() override { --m_log.alive; }

    WORD PitchShift(CTrk* t, double a) override { return Log(t, "PitchShift", {a}); }
    // Integers need the cast because a braced list of doubles rejects the narrowing conversion
    // from int; a float, as in TimeAdapter, widens without one.
    WORD TimeStretch(CTrk* t, double a, int b) override { return Log(t, "TimeStretch", {a, (double)b}); }
    WORD TimeStretchFast(CTrk* t, double a, double b, int c) override
    {
        return Log(t, "TimeStretchFast", {a, b, (double)c});
    }
    WORD TimeAdapter(CTrk* t, double a, int b, int c, float d) override
    {
        return Log(t, "TimeAdapter", {a, (double)b, (double)c, d});
    }
    WORD BeatTwister(CTrk* t, int a, double b, double c, double d, double e, int f) override
    {
        return Log(t, "BeatTwister", {(double)a, b, c, d, e, (double)f});
    }
    WORD Flange(CTrk* t, double a, double b, double c, double d, int e) override
    {
        return Log(t, "Flange", {a, b, c, d, (double)e});
    }
    WORD Chorus(CTrk* t, double a, double b, double c, double d, double e) override
    {
        return Log(t, "Chorus", {a, b, c, d, e});
    }
    WORD WahWah(CTrk* t, double a, double b, double c, double d, double e, int f, int g) override
    {
        return Log(t, "WahWah", {a, b, c, d, e, (double)f, (double)g});
    }
    WORD Distortion(CTrk* t, double a, double b) override { return Log(t, "Distortion", {a, b}); }
    WORD LowPass(CTrk* t, double a, double b, double c) override { return Log(t, "LowPass", {a, b, c}); }
    WORD HighPass(CTrk* t, double a, double b, double c) override { return Log(t, "HighPass", {a, b, c}); }
    WORD BandPass(CTrk* t, double a, double b, double c) override { return Log(t, "BandPass", {a, b, c}); }
    WORD FilterSweep(CTrk* t, double a, double b, int c, double d, double e, int f) override
    {
        return Log(t, "FilterSweep", {a, b, (double)c, d, e, (double)f});
    }
    WORD EnvelopeFollow(CTrk* t, double a, double b, double c, double d, int e) override
    {
        return Log(t, "EnvelopeFollow", {a, b, c, d, (double)e});
    }
    WORD MultiFilterSweep(CTrk* t, double a, double b, double c, int d, double e, int f) override
    {
        return Log(t, "MultiFilterSweep", {a, b, c, (double)d, e, (double)f});
    }
    WORD Delay(CTrk* t, double a, double b, double c) override { return Log(t, "Delay", {a, b, c}); }
    WORD Reverb(CTrk* t, int a, double b, double c, double d, double e, double f, double g, double h) override
    {
        return Log(t, "Reverb", {(double)a, b, c, d, e, f, g, h});
    }
    WORD Chordinator(CTrk* t, int n, const double* f, double a, double b) override
    {
        // The count goes first, then the n frequencies, then the two scalars: three frequencies
        // give 1 + 3 + 2 = 6 recorded arguments. The pointer must reach at least n values.
        std::vector<double> args{(double)n};
        args.insert(args.end(), f, f + n);
        args.insert(args.end(), {a, b});
        return Log(t, "Chordinator", args);
    }
    WORD CombFilter(CTrk* t, int n, const double* f, double a, double b, double c) override
    {
        std::vector<double> args{(double)n};
        args.insert(args.end(), f, f + n);
        args.insert(args.end(), {a, b, c});
        return Log(t, "CombFilter", args);
    }
    WORD PitchedDelay(CTrk* t, double a, double b, int n, const double* f) override
    {
        // Here the scalars precede the count and the list, following this method's own parameter
        // order, so the frequencies start at index 3 and not 1.
        std::vector<double> args{a, b, (double)n};
        args.insert(args.end(), f, f + n);
        return Log(t, "PitchedDelay", args);
    }
    WORD DelaySweep(CTrk* t, double a, double b, double c, int d) override
    {
        return Log(t, "DelaySweep", {a, b, c, (double)d});
    }
    WORD Chopper(CTrk* t, double a, double b, double c, double d, int e) override
    {
        return Log(t, "Chopper", {a, b, c, d, (double)e});
    }
    WORD ChopperSweep(CTrk* t, double a, double b, double c, double d, double e, int f) override
    {
        return Log(t, "ChopperSweep", {a, b, c, d, e, (double)f});
    }
    WORD Reverse(CTrk* t, int a, int b, int c) override { return Log(t, "Reverse", {(double)a, (double)b, (double)c}); }
    WORD MultiTrigger(CTrk* t, int a, double b, int c, int d, int e, int f) override
    {
        return Log(t, "MultiTrigger", {(double)a, b, (double)c, (double)d, (double)e, (double)f});
    }
    WORD LRProcessing(CTrk* t, int a) override { return Log(t, "LRProcessing", {(double)a}); }
    WORD VolumeSweep(CTrk* t, double a, double b, int c) override
    {
        return Log(t, "VolumeSweep", {a, b, (double)c});
    }

private:
    WORD Log(CTrk* track, const char* name, std::vector<double> args)
    {
        // Both vectors grow together, so calls[i] and tracks[i] describe the same call. A call
        // told to fail is recorded too, before its result is chosen by exact name.
        m_log.calls.push_back({name, std::move(args)});
        m_log.tracks.push_back(track);
        return m_log.failing.count(name) ? 0xFFFF : 0;
    }

    RendererRecording& m_log;
};

}  // namespace

RendererRecording::RendererRecording()
{
    // The lambda captures this, so the recording has to stay at its address while the factory is
    // installed.
    SetDSPRendererFactory([this]() -> std::unique_ptr<DSPRenderOps> {
        ++made;
        return std::make_unique<Recorder>(*this);
    });
}

// Clears the factory, because its captured pointer dangles once this object is gone.
RendererRecording::~RendererRecording() { SetDSPRendererFactory(nullptr); }
