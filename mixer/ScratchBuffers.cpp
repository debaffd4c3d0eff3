// The scratch buffers, the mixer's scratch rings and the voice descriptors
// that play the buffers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/ScratchController.h"
#include "model/SampleTables.h"
#include "model/TrkMessages.h"

namespace {

constexpr UINT kCannotInitBuffers = 1026;

// Returns null when memory runs out. The memory comes from calloc, so ReleaseBuffers must hand it
// back with std::free.
SHORT* NewBuffer(size_t bytes)
{
    // Zeroed: a scratch begun before anything was captured plays silence.
    return static_cast<SHORT*>(std::calloc(bytes, 1));
}

SHORT ClampShort(LONG value)
{
    return static_cast<SHORT>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

}  // namespace

void CScratchController::KillDeckVoices(int deck)
{
    if (g_MixerState.open)
        MixerKillSample(0, Track(deck));
    // With direction 0 the next Move takes its restart branch, and RestartVoices then skips
    // stopping voices that are already gone.
    m_decks[deck].voiceDirection = 0;
    MixerWaitForPassEnd();
}

void CScratchController::ReleaseBuffers()
{
    // A controller that is not ready has no voices to end, so construction and a first allocation
    // never reach the mixer from here.
    if (m_ready) {
        // The voices read the buffers: they go first, and so does any block
        // that was rendering them.
        m_ready = 0;
        for (int deck = 0; deck < kDecks; ++deck) {
            KillDeckVoices(deck);
            m_decks[deck].scratching = 0;
        }
    }
    m_ready = 0;
    // A partly failed allocation is cleaned up here too: free accepts null, and each pointer is
    // nulled so that a second call frees nothing twice.
    for (auto& deck : m_buffers)
        for (auto& set : deck)
            for (SHORT*& buffer : set) {
                std::free(buffer);
                buffer = nullptr;
            }
    for (SHORT*& staging : m_staging) {
        std::free(staging);
        staging = nullptr;
    }
    // The descriptors only borrow the buffers, so they must not keep pointers to freed memory.
    for (auto& deck : m_descriptors)
        for (MixerPlayDescriptor& d : deck)
            d.data = nullptr;
}

SHORT CScratchController::AllocateBuffers(float bpm)
{
    ReleaseBuffers();
    m_tempo = bpm;
    const double ticksPerSecond = 8.0 * bpm;
    // At 120 BPM there are 960 ticks a second, so 960 buffer ticks give 44100 samples, which the
    // rounding below cuts to 344 blocks of 128, or 44032.
    const double samples = m_settings.bufferTicks / ticksPerSecond * 44100.0;
    // The ring must reach back at least one whole buffer. The setting itself is raised, so
    // StartIndex computes with the raised age as well.
    if (m_settings.bufferAgeTicks < m_settings.bufferTicks)
        m_settings.bufferAgeTicks = m_settings.bufferTicks;
    const double ringBlocks = 2.0 * std::floor(m_settings.bufferAgeTicks / ticksPerSecond * 44100.0 / 128.0);
    // Checked before any conversion to an integer: a zero or NaN tempo fails here, the sample
    // limit keeps the byte counts within a LONG, and the ring size has to fit the short passed to
    // the mixer.
    bool ok = std::isfinite(samples) && bpm > 0.0f && samples < 1e8 && ringBlocks <= 32767.0;
    if (ok) {
        // Whole blocks, at least one: a buffer is never empty.
        m_samples = std::max<LONG>(128, static_cast<LONG>(samples) / 128 * 128);
        m_bytes = 2 * m_samples;
        const size_t size = static_cast<size_t>(m_bytes) + kBufferRoom;
        // One failure does not end the loops. ok stays false from then on, and ReleaseBuffers
        // below frees whatever was obtained.
        for (auto& deck : m_buffers)
            for (auto& set : deck)
                for (SHORT*& buffer : set)
                    ok = (buffer = NewBuffer(size)) != nullptr && ok;
        for (SHORT*& staging : m_staging)
            ok = (staging = NewBuffer(2 * static_cast<size_t>(m_bytes) + kBufferRoom)) != nullptr && ok;
    }
    if (ok) {
        for (int deck = 0; deck < kDecks; ++deck) {
            m_decks[deck].usesDefaultSound = 0;
            BuildDescriptors(deck, 0);
        }
        MixerSetScratchMinMax(m_settings.minimumPitch, m_settings.maximumPitch);
        MixerDisableScratchBuffer();
        ok = MixerEnableScratchBuffer(static_cast<short>(ringBlocks)) == 0;
    }
    if (!ok) {
        ReleaseBuffers();
        ShowTrackMessage(kCannotInitBuffers);
        return -1;
    }
    m_ready = 1;
    return 0;
}

const SHORT* CScratchController::GetBuffer(int deck, int b, bool defaults) const
{
    return Buffer(DeckIndex(deck), b & 3, defaults);
}

// Describes all four voices from one start index; PlayVoices later picks the forward or the
// reversed pair. pitchStep is left alone: StartVoices sets it after this call, and RestartVoices
// relies on it surviving a rebuild.
void CScratchController::BuildDescriptors(int deck, LONG position)
{
    const ScratchSettings& s = m_settings;
    const bool defaults = m_decks[deck].usesDefaultSound && Buffer(deck, kForwardLeft, true);
    const LONG n = m_samples;
    // Non-negative and brought into 0..N by whole buffer lengths.
    long long start = position < 0 ? -static_cast<long long>(position) : position;
    // A start equal to N is kept, since StartIndex can return it. With N = 44032, 44033 becomes 1
    // and 100000 becomes 11936.
    if (n > 0 && start > n)
        start = (start - 1) % n + 1;
    const SHORT volume = std::clamp<SHORT>(s.scratchVolume, 0, 127);
    for (int voice = 0; voice < 4; ++voice) {
        MixerPlayDescriptor& d = m_descriptors[deck][voice];
        const bool left = voice == kForwardLeft || voice == kReversedLeft;
        d.data = Buffer(deck, voice, defaults);
        d.kind = MIXER_SAMPLE_PCM16;
        d.loopMode = s.loopPlayback ? MIXER_LOOP_FOREVER : MIXER_LOOP_NONE;
        d.start = static_cast<LONG>(start);
        d.loopStart = 0;
        d.loopEnd = n;
        d.end = n;
        d.channelGain = g_LevelTable[volume];
        // Rewritten on every build, so the silent gain RestartVoices sets for a cut stroke lasts
        // only until the next one.
        d.sampleGain = g_LevelTable[127];
        // In mono both voices of a pair take the middle entry, but PlayVoices starts only the left
        // one.
        d.pan = g_PanTable[s.monoOutput ? 64 : (left ? 0 : 127)];
        d.startLevel = ClampShort(s.envelopeStartLevel);
        d.attackRate = static_cast<WORD>(std::clamp<LONG>(s.envelopeRate, 0, 65535));
        d.attackLevel = 0;
        d.decayRate = 0;
        d.decayLevel = 0;
        d.releaseRate = 4096;
        d.releaseLevel = -16384;
    }
}

// Index i of a reversed buffer holds forward sample N - 1 - i, which is why Move turns a backwards
// position p into 1 - p. In mono the reversed right buffer keeps its old contents, as no voice
// plays it.
void CScratchController::ReverseInto(int deck, bool defaults)
{
    const LONG n = m_samples;
    const SHORT* forwardLeft = Buffer(deck, kForwardLeft, defaults);
    const SHORT* forwardRight = Buffer(deck, kForwardRight, defaults);
    SHORT* reversedLeft = Buffer(deck, kReversedLeft, defaults);
    SHORT* reversedRight = Buffer(deck, kReversedRight, defaults);
    for (LONG i = 0; i < n; ++i) {
        reversedLeft[i] = forwardLeft[n - 1 - i];
        if (!m_settings.monoOutput)
            reversedRight[i] = forwardRight[n - 1 - i];
    }
}

void CScratchController::DumpBuffers(const char* folder) const
{
    if (!m_ready || !folder)
        return;
    const char* const names[kDecks] = {"LTLeft.pcm", "RTLeft.pcm"};
    for (int deck = 0; deck < kDecks; ++deck) {
        // The name is appended directly, so folder must end with its own separator. A file that
        // cannot be opened is skipped and the other deck is still written.
        FILE* file = std::fopen((std::string(folder) + names[deck]).c_str(), "wb");
        if (!file)
            continue;
        std::fwrite(Buffer(deck, kForwardLeft, false), sizeof(SHORT), static_cast<size_t>(m_samples), file);
        std::fclose(file);
    }
}
