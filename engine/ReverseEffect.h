#pragma once
// Frame reversal of a whole sample object.
#include "engine/AudioObject.h"

AudioError ReverseProcess(AudioObject* src, AudioObject* dst);
