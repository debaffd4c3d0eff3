// Each effect id in a slot changes a signal exactly as its engine processor
// does when called with the arguments the slot's parameters map to.
#include <cmath>
#include <functional>
#include <string>

#include "ChainFixture.h"
#include "engine/DistortionEffect.h"
#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"

namespace {

// The processor as a test calls it directly, with its own state.
struct DirectProcessor {
    // Each state starts null and is created by its processor through the address passed on the
    // first call, then carried from block to block. A case uses at most one of them, so the
    // destructor also passes nulls to the free functions. The struct owns its states and must be
    // passed by reference: a copy would free them twice.
    EchoState* echo = nullptr;
    FilterElement* filter = nullptr;
    ModDelayState* flange = nullptr;
    MultiTapState* reverb = nullptr;
    // Passed by address to the flange, so that its phase runs on from one block to the next.
    float lfoPhase = 0.0f;
    ~DirectProcessor() {
        EchoStateFree(echo);
        FilterStateFree(filter);
        ModDelayFree(flange);
        MultiTapStateFree(reverb);
    }
};

using Run = std::function<AudioError(DirectProcessor&, AudioObject*, AudioObject*)>;

// Pairs the raw slot parameters, P1 to P6 in p[0] to p[5], with a direct call that has the mapped
// arguments written out. A change to the mapping in the chain needs the same change here.
struct Case {
    std::string name;
    short id;
    float p[6];
    Run expected;
};

Block Signal(int blockIndex) {
    Block b;
    for (int k = 0; k < kFxBlockSamples / 2; ++k) {
        // Time runs on over the blocks, block 1 starting at 64 after block 0 ended at 63, so there
        // is no jump at the joins. Left and right differ in pitch and level, which exposes swapped
        // channels.
        const double t = blockIndex * 64 + k;
        b[2 * k] = static_cast<short>(12000 * std::sin(t * 0.071));
        b[2 * k + 1] = static_cast<short>(9000 * std::sin(t * 0.013 + 1.0));
    }
    return b;
}

Block RunDirect(DirectProcessor& d, const Run& run, const Block& in) {
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, 44100.0f, 2, AudioStyleSigned, 2);
    // The buffers are handed over as int32_t, one stereo frame of two shorts each, and need more
    // alignment than an array of shorts guarantees.
    alignas(8) Block input = in;
    alignas(8) Block output{};
    AudioObject* src = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(input.data()), 64);
    AudioObject* dst = AudioObjectNewMemory(format, reinterpret_cast<int32_t*>(output.data()), 64);
    EXPECT_EQ(run(d, src, dst), 0);
    const int32_t length = AudioObjectGetLength(dst);
    // Starts as the input, so samples beyond the length the processor reports keep their old
    // values.
    Block result = in;
    const short* written = reinterpret_cast<const short*>(AudioObjectGetBuffer(dst));
    for (int i = 0; i < length && i < kFxBlockSamples; ++i) result[i] = written[i];
    // The samples have been copied out by now; the objects are closed before the format they were
    // made with.
    AudioObjectClose(src);
    AudioObjectClose(dst);
    AudioFormatFree(format);
    return result;
}

// Some cases stay in range and others go past a limit. The distortion at the end also shows a cut
// to a whole number: its P3 of 1.7 arrives as 1.
std::vector<Case> Cases() {
    return {
        {"flange", kEffectFlange, {0.002f, 0.5f, 0.25f, 0.5f, 1, 1},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // The processor takes P4, P2, P1 and P3, in this order.
             return FlangeEffectProcess(&d.flange, s, o, 0.5f, 0.5f, 0.002f, 0.25f, &d.lfoPhase, 0, 0, nullptr);
         }},
        {"flange clamps", kEffectFlange, {-1.0f, 3.0f, 1.0f, -2.0f, 1, 1},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // P4 rises from -2 to 0, P2 falls from 3 to 1 and P1 rises from -1 to 0.0001; P3 is
             // in range and passes as it is.
             return FlangeEffectProcess(&d.flange, s, o, 0.0f, 1.0f, 0.0001f, 1.0f, &d.lfoPhase, 0, 0, nullptr);
         }},
        {"echo seconds", kEffectDelay, {0.01f, 0.5f, 0.5f, 0.0f, 1, 0.125f},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // With P4 at 0, P1 is the delay in seconds and P6 plays no part.
             return EchoEffectProcess(&d.echo, s, o, 0.5f, 0.5f, 0, 0.03f, 1.0f, 0.01f, 0.75f, nullptr);
         }},
        // P4 = 1: P1 counts whole sixteenths of P6 seconds.
        {"echo sixteenths", kEffectDelay, {3.9f, 0.4f, 0.7f, 1.0f, 1, 0.005f},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // The 3.9 is cut to 3, not rounded, which gives 3 x 0.005 = 0.015 seconds.
             return EchoEffectProcess(&d.echo, s, o, 0.7f, 0.4f, 0, 0.03f, 1.0f, 3 * 0.005f, 0.75f, nullptr);
         }},
        {"reverb", kEffectReverb, {0.015f, 0.25f, 0.5f, 20000.0f, 0.5f, 1.0f},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // P5 and P6 both double from this case to the next, and the arguments 20 and 5 grow
             // with them to 40 and 10.
             return MultiTapEffectProcess(&d.reverb, s, o, 0.5f, 0.25f, 1.0f, 0, 0.003f, 20.0f, 20000.0f, 0.015f,
                                          0.78f, 5, 10, 0.9f, nullptr);
         }},
        // A Size beyond the 0.1 s the pooled taps hold acts as 0.1 s.
        {"reverb size limit", kEffectReverb, {0.8f, 0.6f, 0.4f, 3000.0f, 1.0f, 2.0f},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             return MultiTapEffectProcess(&d.reverb, s, o, 0.4f, 0.6f, 1.0f, 0, 0.003f, 40.0f, 3000.0f, 0.1f, 0.78f,
                                          10, 10, 0.9f, nullptr);
         }},
        {"low pass", kEffectLowPass, {1000.0f, 5.0f, 1.0f, 1, 1, 1},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             return FilterEffectProcess(s, o, 0, 1000.0f, 5.0f, 1.0f, &d.filter, nullptr);
         }},
        {"high pass below range", kEffectHighPass, {50.0f, 0.5f, 1.5f, 1, 1, 1},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // P1 rises from 50 to the lower limit of 100 and P2 from 0.5 to 1. The filter types
             // are 0 for low, 1 for band and 2 for high pass.
             return FilterEffectProcess(s, o, 2, 100.0f, 1.0f, 1.5f, &d.filter, nullptr);
         }},
        {"band pass above range", kEffectBandPass, {30000.0f, 8.0f, 0.8f, 1, 1, 1},
         [](DirectProcessor& d, AudioObject* s, AudioObject* o) {
             // P1 falls from 30000 to the upper limit of 20000.
             return FilterEffectProcess(s, o, 1, 20000.0f, 8.0f, 0.8f, &d.filter, nullptr);
         }},
        {"distortion", kEffectDistortion, {3.0f, 0.25f, 1.7f, 1, 1, 1},
         [](DirectProcessor&, AudioObject* s, AudioObject* o) { return DistortionEffectProcess(s, o, 3.0f, 0.25f, 1); }},
    };
}

}  // namespace

TEST_F(ChainTest, EachEffectMatchesItsProcessor) {
    for (const Case& c : Cases()) {
        // Clears the state the previous case left in the slot; the direct side gets a fresh
        // DirectProcessor for the same reason.
        ResetChain();
        MixerSetRealTimeDSPAlgorithm(0, c.id);
        MixerSetRealTimeDSP(0, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        DirectProcessor direct;
        bool changed = false;
        // 16 blocks are 1024 frames, enough for the 10 ms echo, 441 frames, to come back and for
        // kept state to matter.
        for (int b = 0; b < 16; ++b) {
            const Block in = Signal(b);
            Block chain = in;
            ASSERT_EQ(ProcessOneEffect(0, chain.data()), 0) << c.name;
            const Block expected = RunDirect(direct, c.expected, in);
            ASSERT_EQ(chain, expected) << c.name << " block " << b;
            // Guards against an empty success: both sides would also agree if neither did
            // anything.
            changed = changed || chain != in;
        }
        EXPECT_TRUE(changed) << c.name;
    }
}

TEST_F(ChainTest, ProcessorStateLandsInTheCurrentPresetTable) {
    MixerSetPreset(3);
    MixerSetRealTimeDSPAlgorithm(2, kEffectDelay);
    MixerSetRealTimeDSP(2, 0.05f, 0.5f, 0.5f, 0, 1, 1);
    Block b = Signal(0);
    ProcessOneEffect(2, b.data());
    // The table is indexed by preset, then slot. The state belongs to preset 3, and the same slot
    // of preset 0 stays empty.
    EXPECT_NE(g_FxChain.presets[3][2].echo, nullptr);
    EXPECT_EQ(g_FxChain.presets[0][2].echo, nullptr);
}

TEST_F(ChainTest, UnknownIdsAndSlotsLeaveTheBlockAlone) {
    const Block in = Signal(1);
    for (short id : {short(0), short(1), short(6), short(14), short(99)}) {
        MixerSetRealTimeDSPAlgorithm(0, id);
        Block b = in;
        EXPECT_EQ(ProcessOneEffect(0, b.data()), 0);
        EXPECT_EQ(b, in) << id;
    }
    // Slots run from 0 to 4, so 5 is the first index past the end.
    Block b = in;
    EXPECT_EQ(ProcessOneEffect(5, b.data()), 0);
    EXPECT_EQ(b, in);
}

TEST_F(ChainTest, InitPresetRebuildsStateAndReportsItsSize) {
    EXPECT_EQ(MixerInitPreset(2), 0);  // no effects: nothing allocated
    MixerSetRealTimeDSPAlgorithm(0, kEffectDelay);
    MixerSetRealTimeDSPAlgorithm(1, kEffectLowPass);  // filters are not counted
    // No block has been processed yet, so the echo state found below was built by this call.
    const LONG bytes = MixerInitPreset(2);
    ASSERT_NE(g_FxChain.presets[2][0].echo, nullptr);
    EXPECT_EQ(bytes, EchoStateSize(g_FxChain.presets[2][0].echo));
    // The size follows from 0.75 seconds, the same limit the direct echo calls pass, and not from
    // the delay set in the slot.
    EXPECT_EQ(bytes, EchoStateSizeFor(0.75f, 2, 44100));
}

TEST_F(ChainTest, SwitchingPresetClearsDelayLines) {
    MixerSetRealTimeDSPAlgorithm(0, kEffectDelay);
    MixerSetRealTimeDSP(0, 0.01f, 0.5f, 1.0f, 0, 1, 1);
    // Effect path only, so what comes out is what the delay lines give.
    MixerSetFXMix(1.0f);
    SwitchOnSteady();
    // Puts 256 frames into the lines. The 8 silent blocks at the end last 512 frames, longer than
    // the delay, so any frame left over would be heard.
    for (int b = 0; b < 4; ++b) Process(Signal(b));
    MixerSetPreset(0);  // same preset again: its lines are reset
    // 10 ms of delay is 441 frames: with silence going in and the lines
    // cleared, silence comes out.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(Process(Constant(0)), Constant(0)) << b;
}
