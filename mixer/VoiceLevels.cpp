/*
 * Works out a voice's side levels and starting envelope, writing both straight into the voice
 * passed in.
 */
#include "mixer/VoiceLevels.h"

#include <algorithm>

namespace {

LONG FloorLevel(int64_t level)
{
    return level <= MIXER_LEVEL_FLOOR ? MIXER_LEVEL_FLOOR : static_cast<LONG>(level);
}

// A stage's rate points from the level the stage starts at toward its target.
LONG SignedRate(WORD rate, LONG from, LONG target)
{
    return target < from ? -static_cast<LONG>(rate) : static_cast<LONG>(rate);
}

}  // namespace

void UpdateVoiceSideLevels(MixerVoice& voice) noexcept
{
    // Summed in 64 bits so that large gains cannot overflow before FloorLevel limits the result.
    const int64_t common = int64_t(voice.channelGain) + voice.sampleGain;
    const LONG pan = voice.pan;
    // Pan only ever lowers one side: with a common level of -100, pan -300 gives left -400 and
    // right -100, before the floor.
    voice.leftLevel = FloorLevel(common + std::min<LONG>(pan, 0));
    voice.rightLevel = FloorLevel(common - std::max<LONG>(pan, 0));
}

void InitVoiceEnvelope(MixerVoice& voice, const MixerPlayDescriptor& d) noexcept
{
    const LONG start = d.startLevel * MIXER_LEVEL_SCALE;
    const LONG attack = d.attackLevel * MIXER_LEVEL_SCALE;
    const LONG decay = d.decayLevel * MIXER_LEVEL_SCALE;
    const LONG release = d.releaseLevel * MIXER_LEVEL_SCALE;
    SharedWord<LONG>* env = voice.envelope;
    env[ENV_ATTACK_RATE] = SignedRate(d.attackRate, start, attack);
    env[ENV_ATTACK_TARGET] = attack;
    // Each stage starts at the previous target, which decides its sign: rate 5 from 0 down to -600
    // becomes -5.
    env[ENV_DECAY_RATE] = SignedRate(d.decayRate, attack, decay);
    env[ENV_DECAY_TARGET] = decay;
    env[ENV_HOLD_RATE] = 0;
    env[ENV_RELEASE_RATE] = SignedRate(d.releaseRate, decay, release);
    env[ENV_RELEASE_TARGET] = release;
    env[ENV_END_RATE] = 0;
    env[ENV_STAGE] = ENV_STAGE_ATTACK;
    env[ENV_LEVEL] = start;
}
