// The XY pad as the renderer's tests need it: the rooms' pad is not part of
// the renderer, and the tests only let it be set active or inactive.
#include "rooms/XYPad.h"

void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
