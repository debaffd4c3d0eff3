#pragma once
// Entry points of the wave-device and socket objects that the generic
// object code dispatches to. They exist only in the Windows builds.
#include "engine/AudioObject.h"

AudioError DeviceObjectRead(AudioObject* object, int32_t* buffer, int count, int* read);
AudioError DeviceObjectWrite(AudioObject* object, const int32_t* samples, int count, int* written);
void DeviceObjectRelease(AudioObject* object);

AudioError SocketObjectRead(AudioObject* object, int32_t* buffer, int count, int* read);
AudioError SocketObjectWrite(AudioObject* object, const int32_t* samples, int count, int* written);
void SocketObjectRelease(AudioObject* object);
