// What the render path calls while it renders: no allocation (operator new,
// the malloc family) and no mutex, with voices playing and every effect type
// in every slot, over every routing, fades, data fork and scratch rings.
// The replaced operators pair with the malloc family on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "engine/EchoEffect.h"
#include "engine/MultiTapEffect.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

namespace {

std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
std::atomic<long> g_Locks{0};
std::atomic<long> g_Frees{0};

void CountAllocation() {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1);
}

// Counts the allocations and locks of the calls in between.
struct Tally {
    long allocations;
    long locks;
};

template <typename Work>
Tally Count(Work work) {
    g_Allocations = 0;
    g_Locks = 0;
    g_Frees = 0;
    g_Counting = true;
    work();
    g_Counting = false;
    return {g_Allocations.load(), g_Locks.load()};
}

// Allocations made and not freed by the calls in between.
template <typename Work>
long Kept(Work work) {
    const long made = Count(work).allocations;
    return made - g_Frees.load();
}

}  // namespace

extern "C" {
void* __real_malloc(size_t);
void* __real_calloc(size_t, size_t);
void* __real_realloc(void*, size_t);
void* __real_aligned_alloc(size_t, size_t);
int __real_posix_memalign(void**, size_t, size_t);
int __real_pthread_mutex_lock(pthread_mutex_t*);
void __real_free(void*);

void* __wrap_malloc(size_t n) { CountAllocation(); return __real_malloc(n); }
void* __wrap_calloc(size_t n, size_t m) { CountAllocation(); return __real_calloc(n, m); }
void* __wrap_realloc(void* p, size_t n) { CountAllocation(); return __real_realloc(p, n); }
void* __wrap_aligned_alloc(size_t a, size_t n) { CountAllocation(); return __real_aligned_alloc(a, n); }
int __wrap_posix_memalign(void** p, size_t a, size_t n) { CountAllocation(); return __real_posix_memalign(p, a, n); }
void __wrap_free(void* p) {
    if (p && g_Counting.load(std::memory_order_relaxed)) g_Frees.fetch_add(1);
    __real_free(p);
}
int __wrap_pthread_mutex_lock(pthread_mutex_t* m) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Locks.fetch_add(1);
    return __real_pthread_mutex_lock(m);
}
}

void* operator new(size_t n) {
    CountAllocation();
    if (void* p = __real_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    CountAllocation();
    return __real_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

class RenderAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        MixerClose();
        MixerOpen(64, 44100);
        ASSERT_EQ(MixerError(), MIXER_OK);
        MixerEnableMMX();
        MixerInitRealTimeDSP();
        MixerDSPEnable();
        m_data.assign(1 << 18, 0);
        for (size_t i = 0; i < m_data.size(); ++i) m_data[i] = static_cast<SHORT>((i * 977) % 30000 - 15000);
        for (int v = 0; v < 64; ++v) {
            MixerPlayDescriptor d{};
            d.data = m_data.data();
            d.kind = MIXER_SAMPLE_PCM16;
            d.loopMode = MIXER_LOOP_FOREVER;
            d.start = v * 100;
            d.loopStart = 1000;
            d.loopEnd = 200000;
            d.end = static_cast<LONG>(m_data.size());
            d.pitchStep = 40000 + v * 1000;
            MixerPlaySample(&d, 1 + v % 18);
        }
        ASSERT_EQ(MixerEnableScratchBuffer(16), 0);
        ASSERT_EQ(MixerEngageDataFork(8, nullptr, [](LONG, void*, void*) {}), 0);
    }
    void TearDown() override {
        MixerDisEngageDataFork();
        MixerDisableScratchBuffer();
        MixerSetDSPOff();
        MixerDestroyAll();
        MixerClose();
    }

    // Every renderer a thread that fills an output calls.
    static void RenderBlocks(int blocks) {
        SHORT block[MIXER_BLOCK_SAMPLES];
        for (int b = 0; b < blocks; ++b) {
            MixerSynthesizeBlock(block);
            SynthesizeBlock(block, MIXER_BLOCK_BYTES, nullptr);
            MixerProcessBuffer(block);
        }
    }

    std::vector<SHORT> m_data;
};

// The parameters each effect runs with, including a delay that changes from
// block to block (the echo's smoothed join) and reverb taps at their longest.
void SetSlot(short slot, short kind, int step) {
    MixerSetRealTimeDSPAlgorithm(slot, kind);
    const float delay = kind == kEffectDelay ? 0.05f + 0.01f * (step % 5) : 0.01f;
    MixerSetRealTimeDSP(slot, delay, 0.5f, 0.5f, kind == kEffectReverb ? 5000.0f : 0.5f, 0.8f, 0.5f);
}

// The counters see what they are meant to see.
TEST_F(RenderAllocationTest, CountersSeeAllocationsAndLocks) {
    std::mutex mutex;
    const Tally tally = Count([&] {
        int* volatile kept = new int(1);  // volatile: the pair may not be elided
        delete kept;
        void* volatile bytes = std::malloc(4);
        std::free(bytes);
        std::lock_guard<std::mutex> lock(mutex);
    });
    EXPECT_EQ(tally.allocations, 2);
    EXPECT_EQ(tally.locks, 1);
}

TEST_F(RenderAllocationTest, EveryEffectInEverySlotRendersWithoutAllocatingOrLocking) {
    const short kinds[] = {kEffectFlange, kEffectDelay,    kEffectReverb,    kEffectLowPass,
                           kEffectHighPass, kEffectBandPass, kEffectDistortion};
    for (short kind : kinds) {
        for (short geometry = 0; geometry <= 5; ++geometry) {
            MixerSetProcessingGeometry(geometry);
            for (short slot = 0; slot < kFxSlotCount; ++slot) SetSlot(slot, kind, 0);
            MixerSetDSPOn();
            const Tally on = Count([] { RenderBlocks(12); });  // fade-in and steady
            EXPECT_EQ(on.allocations, 0) << "effect " << kind << " routing " << geometry;
            EXPECT_EQ(on.locks, 0) << "effect " << kind << " routing " << geometry;
            for (int step = 1; step < 4; ++step) {
                for (short slot = 0; slot < kFxSlotCount; ++slot) SetSlot(slot, kind, step);
                const Tally changed = Count([] { RenderBlocks(1); });
                EXPECT_EQ(changed.allocations, 0) << "effect " << kind << " after a change";
            }
            MixerSetDSPOff();
            const Tally off = Count([] { RenderBlocks(10); });  // fade-out and the idle tails
            EXPECT_EQ(off.allocations + off.locks, 0) << "effect " << kind << " routing " << geometry;
        }
    }
}

// A preset switch is handed to the render path, which resets the new preset's
// state itself at its next block: still nothing allocated there.
TEST_F(RenderAllocationTest, PresetSwitchesRenderWithoutAllocating) {
    for (short preset = 0; preset < kFxPresetCount; ++preset) {
        MixerSetPreset(preset);
        SetSlot(0, kEffectDelay, 0);
        SetSlot(1, kEffectReverb, 0);
        SetSlot(2, kEffectFlange, 0);
    }
    MixerSetDSPOn();
    const Tally tally = Count([] {
        for (short preset = 0; preset < kFxPresetCount; ++preset) {
            MixerSetPreset(preset);
            RenderBlocks(2);
        }
    });
    EXPECT_EQ(tally.allocations, 0);
    EXPECT_EQ(tally.locks, 0);
}

// A preset whose state the chain made on the heap (the pool was full) gets
// it freed when the preset is loaded again: replacing it over and over keeps
// nothing.
TEST_F(RenderAllocationTest, ReloadingAHeapStatePresetKeepsNothing) {
    auto reload = [] {
        MixerInitPresetLocked(3);
        const short kinds[] = {kEffectDelay, kEffectReverb, kEffectFlange, kEffectBandPass, kEffectDistortion};
        for (short slot = 0; slot < kFxSlotCount; ++slot) MixerSetRealTimeDSPAlgorithm(slot, kinds[slot]);
        EXPECT_GT(MixerInitPreset(3), 0);
    };
    reload();
    EXPECT_EQ(Kept([&] {
                  for (int i = 0; i < 25; ++i) reload();
              }),
              0);
}

// The engine's echo and reverb keep to the caller's scratch for any block:
// the echo's smoothed join of a long block and the reverb's tail.
TEST_F(RenderAllocationTest, LongEchoJoinsAndReverbTailsUseTheCallersScratch) {
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, 44100.0f, 2, AudioStyleSigned, 2);
    const int frames = 1000;
    std::vector<short> in(2 * frames, 1000), out(2 * frames * 4);
    std::vector<int32_t> scratch(2 * frames * 4);
    EchoState* echo = nullptr;
    MultiTapState* reverb = nullptr;
    auto run = [&](float delay, int tail) {
        AudioObject* src = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(in.data()), frames);
        AudioObject* dst = AudioObjectNewMemory(format, reinterpret_cast<int32_t*>(out.data()), frames * 4);
        Tally t = Count([&] {
            EXPECT_EQ(EchoEffectProcess(&echo, src, dst, 0.5f, 0.5f, 0, 0.03f, 1.0f, delay, 0.75f, scratch.data()), 0);
        });
        AudioObjectClose(src);
        AudioObjectClose(dst);
        src = AudioObjectFromBuffer(format, reinterpret_cast<int32_t*>(in.data()), frames);
        dst = AudioObjectNewMemory(format, reinterpret_cast<int32_t*>(out.data()), frames * 4);
        const Tally r = Count([&] {
            EXPECT_EQ(MultiTapEffectProcess(&reverb, src, dst, 0.5f, 0.5f, 1.0f, tail, 0.003f, 0.01f, 5000.0f, 0.01f,
                                            0.78f, 10, 10, 0.9f, scratch.data()),
                      0);
        });
        AudioObjectClose(src);
        AudioObjectClose(dst);
        return std::make_pair(t.allocations, r.allocations);
    };
    run(0.01f, 0);  // first calls make the states
    const auto [echoAllocations, reverbAllocations] = run(0.02f, 1);
    EXPECT_EQ(echoAllocations, 0) << "echo join of a long block";
    EXPECT_EQ(reverbAllocations, 0) << "reverb tail";
    EchoStateFree(echo);
    MultiTapStateFree(reverb);
    AudioFormatFree(format);
}

}  // namespace
