// The demo loops and scratch sounds. A loop is in A minor at 120 BPM; the
// loops fit together on the decks in any combination.
#include "DemoSounds.h"

#include <algorithm>

#include "Synthesis.h"
#include "engine/AudioFormat.h"
#include "engine/AudioObject.h"

namespace content {

// Scales the whole mix so that its loudest sample lands on peak: 0.7 gives 0.7 * 32767, about
// 22937. One gain serves both sides, which keeps the stereo balance.
StereoPcm Mix::ToPcm(double peak) const
{
    // Starts just above zero, so a silent mix gives zeros and not a division by zero.
    double loudest = 1e-9;
    for (int i = 0; i < Frames(); ++i)
        loudest = std::max({loudest, std::fabs(m_left[i]), std::fabs(m_right[i])});
    const double gain = peak * 32767.0 / loudest;
    StereoPcm pcm(2 * static_cast<size_t>(Frames()));
    for (int i = 0; i < Frames(); ++i) {
        pcm[2 * i] = static_cast<int16_t>(std::lround(std::clamp(m_left[i] * gain, -32767.0, 32767.0)));
        pcm[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(m_right[i] * gain, -32767.0, 32767.0)));
    }
    return pcm;
}

namespace {

constexpr double kLoopPeak = 0.7;  // about -3 dB: room for several decks at once

// Rounds to the nearest frame, since a quarter beat is 5512.5 frames and becomes 5513.
int BeatFrame(double beat) { return static_cast<int>(std::lround(beat * kFramesPerBeat)); }
double Seconds(int frames) { return static_cast<double>(frames) / kRate; }

// A kick: a sine whose pitch falls quickly, with a short click.
void Kick(Mix& mix, int start, double level)
{
    double phase = 0;
    for (int i = 0; i < kRate / 2; ++i) {
        const double t = Seconds(i);
        // The phase is summed in cycles because the pitch changes on the way: it starts at 158 Hz
        // and settles towards 48 Hz. Computing the sine from t times the current pitch would bend
        // it wrongly.
        phase += (48.0 + 110.0 * std::exp(-t / 0.03)) / kRate;
        const double click = i < 40 ? (1.0 - i / 40.0) * 0.5 : 0.0;
        mix.Add(start + i, level * (std::sin(2 * kPi * phase) * Hit(t, 0.002, 0.22) + click));
    }
}

// A snare: band-passed noise over a short tone.
void Snare(Mix& mix, int start, double level, Noise& noise, double pan = 0.5)
{
    // A new filter for each hit, so no ringing is carried over from the one before.
    Svf filter;
    for (int i = 0; i < kRate / 3; ++i) {
        const double t = Seconds(i);
        const double body = std::sin(2 * kPi * 185.0 * t) * Hit(t, 0.001, 0.05);
        const double rattle = filter.Step(noise.Next(), 3200.0, 0.8).band * Hit(t, 0.001, 0.12);
        mix.Add(start + i, level * (0.6 * body + 1.2 * rattle), pan);
    }
}

// A hi-hat: high-passed noise, closed (short) or open (longer).
void Hat(Mix& mix, int start, double level, double decay, double pan, Noise& noise)
{
    Svf filter;
    // The length follows the decay: 0.12 gives about 0.72 seconds. The open hat at beat 7.5
    // therefore runs beyond the loop's 176400 frames, and it is left to Mix::Add to deal with
    // those positions.
    const int length = static_cast<int>(decay * 6 * kRate);
    for (int i = 0; i < length; ++i) {
        const double t = Seconds(i);
        mix.Add(start + i, level * filter.Step(noise.Next(), 7500.0, 0.7).high * Hit(t, 0.0005, decay), pan);
    }
}

// A clap: three quick noise bursts, then a tail.
void Clap(Mix& mix, int start, double level, double pan, Noise& noise)
{
    Svf filter;
    for (int i = 0; i < kRate / 4; ++i) {
        const double t = Seconds(i);
        // The tail starts at 22 ms, after bursts at 0, 8 and 15 ms. Taking the largest envelope
        // instead of the sum keeps overlapping parts from adding up in level.
        double envelope = Hit(t - 0.022, 0.001, 0.09);
        for (double burst : {0.0, 0.008, 0.015})
            envelope = std::max(envelope, Hit(t - burst, 0.0005, 0.004));
        mix.Add(start + i, level * filter.Step(noise.Next(), 1400.0, 1.5).band * envelope, pan);
    }
}

// A struck tone (wood block, conga, bell) with a pitch bend down.
void Knock(Mix& mix, int start, double hz, double decay, double level, double pan)
{
    double phase = 0;
    const int length = static_cast<int>(decay * 6 * kRate);
    for (int i = 0; i < length; ++i) {
        const double t = Seconds(i);
        // The pitch starts 40 percent high and drops within some hundredths of a second, so a
        // knock at 820 Hz begins at 1148 Hz.
        phase += hz * (1.0 + 0.4 * std::exp(-t / 0.01)) / kRate;
        mix.Add(start + i, level * std::sin(2 * kPi * phase) * Hit(t, 0.001, decay), pan);
    }
}

StereoPcm Drums()
{
    Mix mix(2 * kFramesPerBar);
    // All the noisy hits draw from this one generator in turn, so adding, removing or reordering a
    // hit changes the noise of those after it.
    Noise noise(0x5EED0001);
    for (int beat = 0; beat < 8; ++beat) {
        Kick(mix, BeatFrame(beat), 1.0);
        // Odd beats, counted from 0, are the second and fourth of each bar.
        if (beat % 2 == 1)
            Snare(mix, BeatFrame(beat), 0.8, noise);
        // Only the last off-beat gets the long decay, an open hat that leads back to the start.
        Hat(mix, BeatFrame(beat + 0.5), 0.35, beat == 7 ? 0.12 : 0.03, 0.62, noise);
        Hat(mix, BeatFrame(beat + 0.25), 0.15, 0.02, 0.4, noise);
        Hat(mix, BeatFrame(beat + 0.75), 0.15, 0.02, 0.4, noise);
    }
    Kick(mix, BeatFrame(6.5), 0.7);
    Snare(mix, BeatFrame(7.75), 0.4, noise, 0.6);
    return mix.ToPcm(kLoopPeak);
}

StereoPcm Percussion()
{
    // A single bar, so it plays twice for each pass of the two-bar loops.
    Mix mix(kFramesPerBar);
    Noise noise(0x5EED0002);
    for (int step = 0; step < 16; ++step) {
        // A shaker on every sixteenth, accented on the off-beats.
        Svf filter;
        // Each start is worked out from the beat and not by adding up step lengths, so the half
        // frame lost to rounding never accumulates.
        const int start = BeatFrame(step / 4.0);
        const double accent = step % 2 ? 0.45 : 0.25;
        for (int i = 0; i < kFramesPerBeat / 4; ++i) {
            const double t = Seconds(i);
            mix.Add(start + i, accent * filter.Step(noise.Next(), 6000.0, 1.0).band * Hit(t, 0.012, 0.03), 0.7);
        }
    }
    Clap(mix, BeatFrame(1), 0.9, 0.45, noise);
    Clap(mix, BeatFrame(3), 0.9, 0.55, noise);
    const struct { double beat, hz, decay, level, pan; } knocks[] = {
        {0.5, 820, 0.04, 0.5, 0.2},  {1.75, 820, 0.04, 0.4, 0.2}, {2.5, 620, 0.04, 0.5, 0.25},
        {0.0, 210, 0.12, 0.6, 0.8},  {1.5, 260, 0.1, 0.5, 0.8},   {2.0, 210, 0.12, 0.6, 0.8},
        {3.25, 260, 0.1, 0.5, 0.8},  {3.5, 320, 0.08, 0.5, 0.8},
    };
    for (const auto& k : knocks)
        Knock(mix, BeatFrame(k.beat), k.hz, k.decay, k.level, k.pan);
    return mix.ToPcm(kLoopPeak);
}

// One note of the bass: a saw through a low-pass whose cutoff falls.
StereoPcm Bass()
{
    Mix mix(2 * kFramesPerBar);
    // Eighth notes: key, or 0 for a rest.
    const int notes[16] = {33, 33, 45, 33, 0, 33, 43, 45, 29, 29, 41, 29, 31, 31, 43, 40};
    // Filter and phase live across the steps, so the wave runs on from note to note and a rest
    // lets the filter ring out.
    Svf filter;
    double phase = 0;
    for (int step = 0; step < 16; ++step) {
        const int start = BeatFrame(step / 2.0), length = kFramesPerBeat / 2;
        for (int i = 0; i < length; ++i) {
            const double t = Seconds(i);
            double value = 0;
            if (notes[step]) {
                phase += KeyHz(notes[step]) / kRate;
                // The last 200 frames ramp down towards zero, so a note that is still sounding
                // ends without a click.
                const double envelope = Hit(t, 0.004, 0.18) * (i > length - 200 ? (length - i) / 200.0 : 1.0);
                value = envelope * (Saw(phase) + 0.5 * std::sin(2 * kPi * phase));
            }
            const double cutoff = 180.0 + 1400.0 * Hit(t, 0.004, 0.06);
            mix.Add(start + i, filter.Step(value, cutoff, 2.0).low);
        }
    }
    return mix.ToPcm(kLoopPeak);
}

// Held chords: detuned saws, slightly different on each side, through a
// slowly opening low-pass.
StereoPcm Chords()
{
    Mix mix(2 * kFramesPerBar);
    // The lengths add up to eight beats, exactly the two bars of the mix.
    const struct { double beat, beats; int keys[4]; } chords[] = {
        {0, 4, {57, 60, 64, 69}},  // A minor
        {4, 2, {53, 57, 60, 65}},  // F major
        {6, 2, {55, 59, 62, 67}},  // G major
    };
    for (const auto& chord : chords) {
        const int start = BeatFrame(chord.beat), length = BeatFrame(chord.beats);
        Svf left, right;
        // One phase for each key and side, as the two sides run at different pitches.
        double phases[4][2] = {};
        for (int i = 0; i < length; ++i) {
            const double t = Seconds(i);
            // Fades in over 80 ms and out over 2000 frames, which hides the restart of phases and
            // filters at each chord and at the loop's seam.
            const double envelope = std::min(1.0, t / 0.08) * std::min(1.0, (length - i) / 2000.0);
            double l = 0, r = 0;
            for (int k = 0; k < 4; ++k) {
                const double hz = KeyHz(chord.keys[k]);
                // 0.3 percent down on the left and up on the right, about 5 cents each way, makes
                // the chord sound wide.
                phases[k][0] += hz * 0.997 / kRate;
                phases[k][1] += hz * 1.003 / kRate;
                l += Saw(phases[k][0]);
                r += Saw(phases[k][1]);
            }
            const double cutoff = 600.0 + 1800.0 * (1.0 - std::exp(-t / 0.6));
            mix.AddStereo(start + i, envelope * left.Step(l, cutoff, 0.9).low, envelope * right.Step(r, cutoff, 0.9).low);
        }
    }
    return mix.ToPcm(kLoopPeak);
}

// A square lead with vibrato and a dotted-eighth echo on the right.
StereoPcm Lead()
{
    Mix mix(2 * kFramesPerBar);
    const struct { double beat, beats; int key; } notes[] = {
        {0, 0.75, 76}, {0.75, 0.75, 74}, {1.5, 0.5, 72}, {2, 1.5, 69}, {3.5, 0.5, 72},
        {4, 0.75, 74}, {4.75, 0.75, 72}, {5.5, 0.5, 71}, {6, 1.75, 67},
    };
    // The notes are finished in a mix of their own first, because the echo at the loop's start
    // needs the notes from its end.
    Mix dry(2 * kFramesPerBar);
    for (const auto& note : notes) {
        const int start = BeatFrame(note.beat), length = BeatFrame(note.beats);
        Svf filter;
        double phase = 0;
        for (int i = 0; i < length; ++i) {
            const double t = Seconds(i);
            // The vibrato grows to its full 0.6 percent over the first 0.3 seconds, so short notes
            // stay almost straight.
            const double vibrato = 1.0 + 0.006 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
            phase += KeyHz(note.key) * vibrato / kRate;
            const double envelope = Hit(t, 0.01, 0.9) * std::min(1.0, (length - i) / 600.0);
            dry.Add(start + i, envelope * filter.Step(Square(phase, 0.35), 3000.0, 1.2).low);
        }
    }
    // 16538 frames. Frame 0 takes its echo from 0 - 16538 + 176400 = 159862.
    const int echo = BeatFrame(0.75);
    for (int i = 0; i < mix.Frames(); ++i) {
        const double now = dry.Left(i) + dry.Right(i);
        // The loop's end wraps to its start, so the echo continues over the seam.
        const int from = (i - echo + mix.Frames()) % mix.Frames();
        const double delayed = dry.Left(from) + dry.Right(from);
        // The notes lean left and the echo right. The echo is read from the dry mix, so it sounds
        // once and doesn't feed back.
        mix.AddStereo(i, now * 0.8 + delayed * 0.15, now * 0.55 + delayed * 0.45);
    }
    return mix.ToPcm(kLoopPeak);
}

// Noise through a resonant band-pass that rises over two bars while the
// sound moves from left to right.
StereoPcm Sweep()
{
    Mix mix(2 * kFramesPerBar);
    Noise noise(0x5EED0003);
    Svf filter;
    for (int i = 0; i < mix.Frames(); ++i) {
        const double x = static_cast<double>(i) / mix.Frames();
        // Rises by equal ratios in equal times: 150 Hz at the start, about 1162 Hz halfway and
        // close to 9000 Hz at the end.
        const double cutoff = 150.0 * std::pow(60.0, x);
        // Fades in over the first eighth and out over the last fortieth, so the loop's seam is
        // nearly silent.
        const double envelope = std::min(1.0, x * 8.0) * std::min(1.0, (1.0 - x) * 40.0) * (0.4 + 0.6 * x);
        mix.Add(i, envelope * filter.Step(noise.Next(), cutoff, 6.0).band, 0.1 + 0.8 * x);
    }
    return mix.ToPcm(kLoopPeak);
}

}  // namespace

// The table is built on the first call and then shared. Its order matters: LoadDecks pairs each
// entry with kDemoDecks by index. The bar count must match what the maker returns, as the track's
// beats are taken from it.
const std::vector<DemoLoop>& DemoLoops()
{
    static const std::vector<DemoLoop> loops = {
        {"Drums", "Demo Drums", 2, Drums},   {"Bass", "Demo Bass", 2, Bass},
        {"Chords", "Demo Chords", 2, Chords}, {"Lead", "Demo Lead", 2, Lead},
        {"Percussion", "Demo Percussion", 1, Percussion}, {"Sweep", "Demo Sweep", 2, Sweep},
    };
    return loops;
}

// A sung "ah": a saw at a voice's pitch through two formant filters.
StereoPcm LeftScratchSound()
{
    const int frames = kRate * 3 / 4;
    Mix mix(frames);
    Svf first, second;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = Seconds(i);
        phase += 196.0 * (1.0 + 0.01 * std::sin(2 * kPi * 5.0 * t)) / kRate;
        const double source = Saw(phase);
        // Both filters hear the same source side by side. In series, the second would only get
        // what the first lets through.
        const double voice = first.Step(source, 800.0, 6.0).band + 0.6 * second.Step(source, 1200.0, 7.0).band;
        mix.Add(i, voice * Hit(t, 0.02, 0.5));
    }
    return mix.ToPcm(0.8);
}

// A short brass stab: a chord of saws with a quick filter opening.
StereoPcm RightScratchSound()
{
    const int frames = kRate / 2;
    Mix mix(frames);
    Svf filter;
    double phases[3] = {};
    // Root, fifth and octave without a third, so the stab is neither major nor minor.
    const int keys[3] = {57, 64, 69};
    for (int i = 0; i < frames; ++i) {
        const double t = Seconds(i);
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += KeyHz(keys[k]) / kRate;
            sum += Saw(phases[k]);
        }
        // The cutoff opens and closes faster than the volume fades, which gives the brassy attack.
        const double cutoff = 500.0 + 3500.0 * Hit(t, 0.03, 0.15);
        mix.Add(i, filter.Step(sum, cutoff, 1.5).low * Hit(t, 0.01, 0.25));
    }
    return mix.ToPcm(0.8);
}

std::string WriteStereoWav(const std::string& path, const StereoPcm& pcm)
{
    AudioFormat format{static_cast<float>(kRate), 2, AudioStyleSigned, 2};
    AudioObject* object = AudioObjectCreateFile(&format, path.c_str(), SoundKindWav);
    // An object may come back already holding an error, so both cases are tested.
    if (!object || AudioObjectGetError(object) != AudioOk) {
        AudioObjectClose(object);
        return "cannot create " + path;
    }
    std::vector<int32_t> samples(pcm.size());
    // The writer is given 32-bit samples, so each value moves to the upper half: 16384 becomes
    // 1073741824. Even -32768 still fits.
    for (size_t i = 0; i < pcm.size(); ++i)
        samples[i] = static_cast<int32_t>(pcm[i]) * 65536;
    int written = 0;
    const AudioError writeError =
        AudioObjectWrite(object, samples.data(), static_cast<int>(samples.size()), &written);
    // Closed before any result is checked, so a failed write releases the object too. An error on
    // closing or a short count also fails the file.
    const AudioError closeError = AudioObjectClose(object);
    if (writeError != AudioOk || closeError != AudioOk || written != static_cast<int>(samples.size()))
        return "cannot write " + path;
    return "";
}

}  // namespace content
