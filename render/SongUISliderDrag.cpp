#include "render/SongUISliderDrag.h"

#include <algorithm>

int PanAfterDrag(int startPan, int offset) { return std::clamp(startPan + offset, 0, 127); }

int VolumeAfterDrag(int startVolume, int offset) { return std::clamp(startVolume + offset, 0, 100); }

int TransposeAfterDrag(int startTranspose, int offset) { return std::clamp(startTranspose + offset / 2, -24, 24); }

void TempoDrag::Begin(float tempo, int x)
{
    startTempo = tempo;
    anchorX = x;
    // A new drag starts fresh: a floor reached by an earlier drag must not
    // drop this one's start tempo to 20 on its first move to the left.
    lastOffset = 0;
    lastTempo = static_cast<int>(tempo);
}

int TempoDrag::Move(int x)
{
    int offset = x - anchorX;
    if (offset < lastOffset && lastTempo == 20) {
        startTempo = 20.0f;
        anchorX = x;
        offset = 0;
    }
    const int tempo = std::clamp(offset + static_cast<int>(startTempo), 20, 999);
    lastOffset = offset;
    lastTempo = tempo;
    return tempo;
}

int CrossfaderKnobOffset(int position) { return static_cast<int>(position / 200.0 * 102.0); }

int CrossfaderDragDelta(int pixels) { return static_cast<int>(pixels * 1.9607843137254901); }

int CrossfaderAfterDrag(int startPosition, int delta) { return std::clamp(startPosition + delta, 0, 200); }
