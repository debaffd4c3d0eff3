/*
 * Keeps a sound's PCM in a pool block whose header also holds the current rate, format, levels and
 * pan. AllocateBlock must come before SetPcm, which places the PCM and records its offset and
 * length; the size and duration methods read those header fields back. SetPitch works from the
 * stored base rate and base ticks, so repeated calls do not add up, while SetTempo sets those base
 * ticks from the data size and the header's rate. Clone joins the two halves, copying the settings
 * and then filling or adopting a block.
 */
#include "model/Sample.h"

#include <cstdlib>
#include <cstring>

#include "common/Saturate.h"
#include "model/SampleTables.h"

IMPLEMENT_SERIAL(CSample, CObject, 9)

CSample::CSample()
{
    // The slots' keys have no initial value of their own, so they must be marked free before a
    // voice is recorded.
    ResetVoices();
}

CSample::~CSample()
{
    FreeBlock();
}

void CSample::FreeBlock()
{
    ReturnPoolBlock(m_pBlock);
    m_pBlock = nullptr;
    // Points into the block just returned, so it must go along with it.
    m_pPcm = nullptr;
    m_blockBytes = 0;
    m_hasData = 0;
}

BOOL CSample::AllocateBlock(DWORD size)
{
    // The old block goes first, so a failed call leaves the sample empty. It also clears
    // m_hasData, which the caller sets once the data is in place, as Clone does.
    FreeBlock();
    // Without this a size near 4 GB would wrap to a tiny block when the room is added.
    if (size > 0xFFFFFFFFu - SampleBlock::kRoom)
        return 0;
    BYTE* block = static_cast<BYTE*>(TakePoolBlock(size + SampleBlock::kRoom));
    if (!block)
        return 0;
    std::memset(block, 0, size + SampleBlock::kRoom);
    m_pBlock = block;
    // The room is left out of the count, so the bounds checks on header and PCM never let either
    // reach into it.
    m_blockBytes = size;
    return 1;
}

// The PCM always lies inside the block: a header that claims more is cut.
void CSample::SetPcm(DWORD offset, DWORD bytes)
{
    if (!m_pBlock || offset > m_blockBytes) {
        m_pPcm = nullptr;
        return;
    }
    // Subtracting avoids the overflow that offset + bytes could have. In a block of 1000 bytes
    // with offset 300, a claimed 900 is cut to 700.
    if (bytes > m_blockBytes - offset)
        bytes = m_blockBytes - offset;
    m_pPcm = m_pBlock + offset;
    SetHeaderDword(SampleBlock::kPcmOffset, offset);
    SetHeaderDword(SampleBlock::kPcmBytes, bytes);
}

DWORD CSample::GetHeaderDword(DWORD offset) const
{
    DWORD value = 0;
    if (m_pBlock && offset + 4 <= m_blockBytes)
        std::memcpy(&value, m_pBlock + offset, 4);
    return value;
}

void CSample::SetHeaderDword(DWORD offset, DWORD value)
{
    if (m_pBlock && offset + 4 <= m_blockBytes)
        std::memcpy(m_pBlock + offset, &value, 4);
}

DWORD CSample::GetDataSize() const { return m_pPcm ? GetHeaderDword(SampleBlock::kPcmBytes) : 0; }
DWORD CSample::GetRate() const { return GetHeaderDword(SampleBlock::kRate); }
DWORD CSample::GetBits() const { return GetHeaderDword(SampleBlock::kBits); }
DWORD CSample::GetChannels() const { return GetHeaderDword(SampleBlock::kChannels); }

DWORD CSample::GetSampleCount() const
{
    // Counts single values, not frames: the channel number plays no part.
    return GetBits() == 16 ? GetDataSize() / 2 : GetDataSize();
}

void CSample::ResetVoices()
{
    // Voices still sounding are only forgotten here, not stopped.
    for (VoiceSlot& slot : m_slots)
        slot = VoiceSlot{kFreeSlot, 0};
    m_activeVoices = 0;
}

// With key tracking the distance from the root key picks the factor, otherwise the offset alone
// does. Rate and length take opposite tables: root 60 and key 72 give n = 12, which doubles the
// rate and halves the ticks.
void CSample::SetPitch(BYTE key, int semitoneOffset, const float* up, const float* down)
{
    const float* rateTable;
    const float* tickTable;
    int n;
    if (m_keyTracking) {
        // The key is clamped before the offset is added, so the result may lie outside the key
        // range.
        int k = key < m_keyLow ? m_keyLow : (key > m_keyHigh ? m_keyHigh : key);
        k += semitoneOffset;
        n = std::abs(m_rootKey - k);
        const bool below = k < m_rootKey;
        rateTable = below ? down : up;
        tickTable = below ? up : down;
    } else {
        if (semitoneOffset == 0) {
            SetHeaderDword(SampleBlock::kRate, m_baseRate);
            m_playTicks = m_basePlayTicks;
            return;
        }
        n = std::abs(semitoneOffset);
        rateTable = semitoneOffset > 0 ? up : down;
        tickTable = semitoneOffset > 0 ? down : up;
    }
    // Both tables therefore need 128 entries.
    if (n > 127)
        n = 127;
    SetHeaderDword(SampleBlock::kRate, static_cast<DWORD>(m_baseRate * static_cast<double>(rateTable[n])));
    m_playTicks = static_cast<DWORD>(m_basePlayTicks * static_cast<double>(tickTable[n]));
}

void CSample::SetTempo(float bpm, DWORD ticksPerBeat, int halve)
{
    const DWORD rate = GetRate();
    if (!m_hasData || rate == 0)
        return;
    // Bytes over rate is twice the seconds for 16-bit mono data, which halve corrects. 88200 bytes
    // at 44100 Hz give 2.0, halved to 1.0 second; at 120 BPM and 96 ticks per beat that is 192
    // ticks.
    double duration = static_cast<double>(GetDataSize()) / rate;
    if (halve == 1)
        duration /= 2.0;
    m_playTicks = m_basePlayTicks = static_cast<DWORD>(bpm / 60.0 * duration * ticksPerBeat);
}

double CSample::GetDuration() const
{
    const DWORD rate = GetRate();
    if (rate == 0)
        return 0.0;
    const double seconds = static_cast<double>(GetDataSize()) / rate;
    return GetBits() == 16 ? seconds / 2.0 : seconds;
}

// Keeps the index into the level and pan tables within 0..127.
static BYTE SettingValue(BYTE value) { return (value & 0x80) ? 127 : value; }

void CSample::SetVolume(BYTE value)
{
    value = SettingValue(value);
    m_velocityGain = g_LevelTable[value];
    const DWORD linear = g_LinearLevelTable[value];
    // The same level goes into the lower and the upper 16 bits.
    SetHeaderDword(SampleBlock::kLevels, linear | (linear << 16));
    m_volume = value;
}

void CSample::SetPan(BYTE value)
{
    value = SettingValue(value);
    m_panLevel = g_PanTable[value];
    SetHeaderDword(SampleBlock::kPanPosition, g_LinearPanTable[value]);
    m_pan = value;
}

void CSample::ApplyBasePan()
{
    // Maps 0..198 onto 0..65535, so 99 gives 32767. This overwrites the header field SetPan
    // writes, but leaves m_pan and m_panLevel alone.
    SetHeaderDword(SampleBlock::kPanPosition, static_cast<DWORD>(m_basePan / 198.0 * 65535.0));
}

BYTE CSample::GetBasePan() const { return static_cast<BYTE>(m_basePan / 198.0 * 127.0); }

void CSample::ScaleSamples(double factor)
{
    if (!m_pPcm)
        return;
    if (GetBits() == 16) {
        for (DWORD i = 0; i < GetSampleCount(); ++i) {
            SHORT s;
            // Copied bytewise because SetPcm accepts any offset, so the PCM may start at an odd
            // address.
            std::memcpy(&s, m_pPcm + 2 * i, 2);
            // Clipped, not wrapped: a loud sample made louder stays at full scale.
            const int32_t scaled = TruncToInt(s * factor);
            s = static_cast<SHORT>(scaled < -32768 ? -32768 : (scaled > 32767 ? 32767 : scaled));
            std::memcpy(m_pPcm + 2 * i, &s, 2);
        }
    } else {
        for (DWORD i = 0; i < GetDataSize(); ++i) {
            const int32_t scaled = TruncToInt(m_pPcm[i] * factor);
            m_pPcm[i] = static_cast<BYTE>(scaled < 0 ? 0 : (scaled > 255 ? 255 : scaled));
        }
    }
}

// Silences the last 96 samples and fades the n before them. With 1000 samples and n = 100, samples
// 904 to 999 become 0, sample 903 keeps a hundredth and sample 804 its full value. A sample of 96
// or fewer turns silent throughout.
void CSample::FadeOutTail(DWORD n)
{
    if (!m_pPcm || GetBits() != 16)
        return;
    const DWORD count = GetSampleCount();
    const DWORD silent = count < 96 ? count : 96;
    SHORT* pcm = reinterpret_cast<SHORT*>(m_pPcm);
    for (DWORD i = count - silent; i < count; ++i)
        pcm[i] = 0;
    // Sample count - silent - k is scaled by k / n, k = 1..n.
    for (DWORD k = 1; k <= n && k <= count - silent; ++k) {
        SHORT& s = pcm[count - silent - k];
        s = static_cast<SHORT>(static_cast<int>(s * (static_cast<double>(k) / n)));
    }
}

// Leaves out the block, the voice slots and the partner, which belong to the one sample. A setting
// added to the class must be added here too, or clones lose it.
void CSample::CopySettingsTo(CSample& other) const
{
    other.m_baseRate = m_baseRate;
    other.m_fineTune = m_fineTune;
    other.m_midiChannel = m_midiChannel;
    other.m_synthChannel = m_synthChannel;
    other.m_pan = m_pan;
    other.m_volume = m_volume;
    other.m_keyLow = m_keyLow;
    other.m_keyHigh = m_keyHigh;
    other.m_reservedByte = m_reservedByte;
    other.m_basePan = m_basePan;
    other.m_reservedWord = m_reservedWord;
    other.m_rootKey = m_rootKey;
    other.m_keyTracking = m_keyTracking;
    std::memcpy(other.m_name, m_name, sizeof m_name);
    std::memcpy(other.m_source, m_source, sizeof m_source);
    other.m_playTicks = m_playTicks;
    other.m_basePlayTicks = m_basePlayTicks;
    other.m_scramble = m_scramble;
    other.m_marker = m_marker;
    other.m_reservedWords[0] = m_reservedWords[0];
    other.m_reservedWords[1] = m_reservedWords[1];
    other.m_velocityGain = m_velocityGain;
    other.m_channelGain = m_channelGain;
    other.m_panLevel = m_panLevel;
    other.m_beatSync = m_beatSync;
    other.m_loopTicks = m_loopTicks;
    other.m_tempo = m_tempo;
    other.m_pitchFactor = m_pitchFactor;
    other.m_stereo = m_stereo;
}

CSample* CSample::Clone(BYTE* data, DWORD size, BOOL adopt) const
{
    if (!data) {
        data = m_pPcm;
        size = GetDataSize();
    }
    CSample* clone = new CSample;
    if (!clone)
        return nullptr;
    CopySettingsTo(*clone);
    // Without a block there is no header to copy, so the clone gets the settings alone.
    if (!m_pBlock) {
        clone->m_hasData = 0;
        return clone;
    }
    if (adopt) {
        // The clone now owns the buffer and returns it to the pool in its destructor.
        clone->m_pBlock = data;
        clone->m_blockBytes = SampleBlock::kPcm + size;
    } else if (!clone->AllocateBlock(SampleBlock::kPcm + size)) {
        delete clone;
        return nullptr;
    }
    // Brings over rate, format and levels. The PCM offset and length copied with them are this
    // sample's, so SetPcm must come afterwards to write the clone's own.
    std::memcpy(clone->m_pBlock, m_pBlock, SampleBlock::kImage - 4);
    clone->SetPcm(SampleBlock::kPcm, size);
    if (!adopt && size && data)
        std::memcpy(clone->m_pPcm, data, size);
    clone->m_hasData = 1;
    return clone;
}

// Byte 0x81 at index 0 turns left by 3 and becomes 0x0C; UnscrambleSampleBytes turns it back. The
// pattern restarts with each call, so data handled in pieces must be split at multiples of 4
// bytes.
void ScrambleSampleBytes(BYTE* bytes, DWORD count)
{
    for (DWORD i = 0; i < count; ++i) {
        const int r = kSampleScramble[i % 4];
        bytes[i] = static_cast<BYTE>((bytes[i] << r) | (bytes[i] >> (8 - r)));
    }
}

void UnscrambleSampleBytes(BYTE* bytes, DWORD count)
{
    for (DWORD i = 0; i < count; ++i) {
        const int r = kSampleScramble[i % 4];
        bytes[i] = static_cast<BYTE>((bytes[i] >> r) | (bytes[i] << (8 - r)));
    }
}
