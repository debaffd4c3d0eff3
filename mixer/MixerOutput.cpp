// Dispatch of open, close and fill to the output of the current type.
#include "mixer/AsioOutput.h"
#include "mixer/MixerApi.h"
#include "mixer/OutputState.h"

void MIXERAPI MixerOpenDS(MixerWindow window) {
    switch (g_MixerType) {
    case MIXER_TYPE_DIRECTSOUND: DS_MixerOpenDS(window); break;
    case MIXER_TYPE_WAVEOUT: WAVE_MixerOpenDS(window); break;
    case MIXER_TYPE_ASIO: ASIO_MixerOpenDS(window); break;
    default: OutputSetError(MIXER_UNKNOWN_OUTPUT_TYPE); break;
    }
}

void MIXERAPI MixerCloseDS() {
    switch (g_MixerType) {
    case MIXER_TYPE_DIRECTSOUND: DS_MixerCloseDS(); break;
    case MIXER_TYPE_WAVEOUT: WAVE_MixerCloseDS(); break;
    case MIXER_TYPE_ASIO: ASIO_MixerCloseDS(); break;
    default: break;
    }
}

LONG MIXERAPI MixerFillDS(LONG maxBlocks, LONG leadBlocks) {
    switch (g_MixerType) {
    case MIXER_TYPE_DIRECTSOUND: return DS_MixerFillDS(maxBlocks, leadBlocks);
    case MIXER_TYPE_WAVEOUT: return WAVE_MixerFillDS(maxBlocks, leadBlocks);
    case MIXER_TYPE_ASIO:
        return AsioCircularMode() ? ASIO_MixerFillCircular(maxBlocks, leadBlocks)
                                  : ASIO_MixerFillDS(maxBlocks, leadBlocks);
    default: return 0;
    }
}
