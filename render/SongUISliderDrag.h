#pragma once
// The arithmetic of the Remixing Studio's horizontal drags: pan, volume and
// pitch of the selected deck, the song's tempo, and the crossfader knob.
// Window-free, so the renderer's mouse code and its tests share it.
#include "model/CrossfaderStretch.h"

// Pan after a drag of `offset` pixels from `startPan`: one step a pixel, 0..127.
int PanAfterDrag(int startPan, int offset);
// Volume likewise, 0..100.
int VolumeAfterDrag(int startVolume, int offset);
// Transpose: one semitone every two pixels (halves toward zero), -24..24.
int TransposeAfterDrag(int startTranspose, int offset);

// The tempo drag: one beat per minute a pixel from the tempo at the press,
// 20..999. Once the drag has pinned the tempo at the floor, moving further
// left moves the anchor with the pointer, so that turning back raises the
// tempo at once.
struct TempoDrag {
    float startTempo = 120.0f;
    int anchorX = 0;
    int lastOffset = 0;
    int lastTempo = 120;

    void Begin(float tempo, int x);
    // The tempo for pointer position x.
    int Move(int x);
};

// The crossfader: 200 steps over 102 pixels of groove.
int CrossfaderKnobOffset(int position);
int CrossfaderDragDelta(int pixels);
int CrossfaderAfterDrag(int startPosition, int delta);
