// Dispatch of open, close and fill to the output of the current type.
#include "mixer/AsioOutput.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"

void MIXERAPI MixerOpenDS(MixerWindow window) {
    switch (g_MixerType) {
    case MIXER_TYPE_DIRECTSOUND: DS_MixerOpenDS(window); break;
    case MIXER_TYPE_WAVEOUT: WAVE_MixerOpenDS(window); break;
    case MIXER_TYPE_ASIO: ASIO_MixerOpenDS(window); break;
    default: MixerSetError(MIXER_UNKNOWN_OUTPUT_TYPE); break;
    }
}

// Closes the output that is open, also after the type was changed while it
// played (it would otherwise go on rendering from a freed voice table).
void MIXERAPI MixerCloseDS() {
    const MixerType type =
        g_Output.open.load(std::memory_order_acquire) ? g_Output.openType.load(std::memory_order_relaxed) : g_MixerType;
    switch (type) {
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
