/*
 * Predicts one voice's samples by carrying its position, envelope level and side gains from block
 * to block. The constructor derives that state from the play descriptor, and the setters and
 * Stop() alter it between AddBlock() calls. Each block runs in 16-frame sub-blocks: step the
 * envelope, glide the gains while adding samples, then test for the end or a loop wrap. Sums stay
 * unsaturated, so the caller clamps after adding its voices.
 */
#pragma once
// An independent model of one voice with its envelope, gain glides, pitch,
// gain and stop changes between blocks, written from the loops' description
// rather than their code: the reference for the envelope scenes.
#include <algorithm>
#include <vector>

#include "MixerTestSupport.h"

namespace mixertest {

class EnvelopeVoice {
public:
    EnvelopeVoice(const std::vector<SHORT>& data, const MixerPlayDescriptor& d) : m_data(data), m_d(d)
    {
        m_channel = d.channelGain * 32;
        m_sample = d.sampleGain * 32;
        m_pan = d.pan * 32;
        const LONG start = d.startLevel * 32, attack = d.attackLevel * 32, decay = d.decayLevel * 32,
                   release = d.releaseLevel * 32;
        // Rates come unsigned, so the sign is taken from the direction of travel: a start of -8000
        // and an attack level of 0 give a rising, positive rate.
        m_env[0] = attack < start ? -LONG(d.attackRate) : LONG(d.attackRate);
        m_env[1] = attack;
        m_env[2] = decay < attack ? -LONG(d.decayRate) : LONG(d.decayRate);
        m_env[3] = decay;
        m_env[5] = release < decay ? -LONG(d.releaseRate) : LONG(d.releaseRate);
        m_env[6] = release;
        m_level = start;
        m_left = MixerLevelToGain(m_level + SideLevel(true));
        m_right = MixerLevelToGain(m_level + SideLevel(false));
        m_pos = int64_t(d.start) << 32;
        m_step = int64_t(d.pitchStep) << 16;
        m_oneShot = (d.loopMode & 0xFFFF) == MIXER_LOOP_NONE;
    }

    bool Live() const { return m_live; }
    void SetPitch(DWORD step) { m_step = int64_t(step) << 16; }
    void SetChannelGain(SHORT gain) { m_channel = gain * 32; }
    // Release starts from whatever level the voice has now. A loop-until-stop voice also stops
    // wrapping and plays on to the end of its data.
    void Stop()
    {
        m_stage = 5;
        if ((m_d.loopMode & 0xFFFF) == MIXER_LOOP_UNTIL_STOP)
            m_oneShot = true;
    }

    // Adds one 64-frame block of this voice to `acc` (left, right per frame).
    void AddBlock(std::vector<LONG>& acc, bool interpolate)
    {
        for (int sub = 0; sub < 4 && m_live; ++sub) {
            StepEnvelope();
            const LONG leftTarget = MixerLevelToGain(m_level + SideLevel(true));
            const LONG rightTarget = MixerLevelToGain(m_level + SideLevel(false));
            // The shift rounds down, so a fall of 9 gives steps of -2 and would overshoot without
            // Toward(); a rise of 15 gives steps of 1 and falls short, hence the exact targets
            // stored after the loop.
            const LONG leftDelta = (leftTarget - m_left) >> 3, rightDelta = (rightTarget - m_right) >> 3;
            LONG left = m_left, right = m_right;
            for (int pair = 0; pair < 8; ++pair) {
                for (int k = 0; k < 2; ++k) {
                    const int frame = sub * 16 + pair * 2 + k;
                    acc[2 * frame] += Contribution(left, interpolate);
                    acc[2 * frame + 1] += Contribution(right, interpolate);
                    m_pos += m_step;
                }
                left = Toward(left + leftDelta, leftDelta, leftTarget);
                right = Toward(right + rightDelta, rightDelta, rightTarget);
            }
            m_left = leftTarget;
            m_right = rightTarget;
            // Tested after mixing, so the sub-block that completes the release is still heard.
            if (m_stage == 7) {
                m_live = false;
                break;
            }
            const int64_t end = m_oneShot ? m_d.end : m_d.loopEnd;
            if ((m_pos >> 32) >= end) {
                const int64_t length = m_d.loopEnd - m_d.loopStart;
                if (m_oneShot || length <= 0) {
                    m_live = false;
                    break;
                }
                // Subtracting whole loop lengths keeps the fraction: with a loop from 100 to 333,
                // position 340.5 becomes 107.5.
                while ((m_pos >> 32) >= end)
                    m_pos -= length << 32;
            }
        }
    }

private:
    LONG SideLevel(bool left) const
    {
        // Pan only attenuates: a positive value lowers the right side, a negative one the left.
        const int64_t common = int64_t(m_channel) + m_sample;
        const int64_t level = left ? common + std::min<LONG>(m_pan, 0) : common - std::max<LONG>(m_pan, 0);
        return level <= -1048576 ? -1048576 : LONG(level);
    }
    void StepEnvelope()
    {
        const LONG rate = m_env[m_stage], target = m_env[m_stage + 1];
        m_level += rate;
        if ((rate > 0 && m_level >= target) || (rate < 0 && m_level <= target)) {
            m_level = target;
            m_stage += 2;
        }
    }
    static LONG Toward(LONG gain, LONG delta, LONG target)
    {
        return delta < 0 ? std::max(gain, target) : std::min(gain, target);
    }
    LONG At(int64_t i) const { return i >= 0 && i < m_d.end ? m_data[i] : 0; }
    LONG Contribution(LONG gain, bool interpolate) const
    {
        const int64_t i = m_pos >> 32;
        return interpolate ? LinearContribution(At(i), At(i + 1), DWORD(m_pos), gain) : PlainContribution(At(i), gain);
    }

    // Held by reference, so the caller's samples must outlive the model.
    const std::vector<SHORT>& m_data;
    MixerPlayDescriptor m_d;
    // Rate and target pairs start at 0, 2 and 5. Slot 4 stays 0, so stage 4 holds the level until
    // Stop().
    LONG m_env[10] = {};
    LONG m_stage = 0, m_level = 0, m_left = 0, m_right = 0;
    LONG m_channel = 0, m_sample = 0, m_pan = 0;
    int64_t m_pos = 0, m_step = 0;
    bool m_oneShot = true, m_live = true;
};

}  // namespace mixertest
