// The XY pad as the mouse tests need it: the rooms' pad is not part of the
// renderer, and these tests press no point that reaches it.
#include "rooms/XYPad.h"

void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
