#pragma once
// Host side of ASIO: the list of installed drivers (subkeys of
// HKEY_LOCAL_MACHINE "software\asio", each naming the driver's class id in
// its "CLSID" value), loading one driver as a COM object, and the host calls
// that forward to the loaded driver. One driver is loaded at a time.
#include <cstddef>

#include "sdk/asio/AsioTypes.h"

// Installed drivers, in the registry's order.
LONG AsioDriverCount();
// Name (subkey) of driver `index`; false when there is no such driver.
bool AsioDriverName(LONG index, char* name, size_t size);

// Loads driver `index`: 0, or kAsioDriverAlreadyOpen while a driver is
// loaded, kAsioDriverNotFound for a bad index or an unregistered class,
// kAsioDriverListError when COM refuses.
LONG AsioLoadDriver(LONG index);
// Releases the loaded driver: 0, or kAsioDriverNotFound when none is loaded.
LONG AsioUnloadDriver();
bool AsioDriverLoaded();

// Host calls; ASE_NotPresent when no driver is loaded (or, after the first
// one, initialised).
ASIOError ASIOInit(ASIODriverInfo* info);
ASIOError ASIOExit();
ASIOError ASIOStart();
ASIOError ASIOStop();
ASIOError ASIOGetChannels(LONG* numInputChannels, LONG* numOutputChannels);
ASIOError ASIOGetLatencies(LONG* inputLatency, LONG* outputLatency);
ASIOError ASIOGetBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity);
ASIOError ASIOCanSampleRate(ASIOSampleRate sampleRate);
ASIOError ASIOGetSampleRate(ASIOSampleRate* currentRate);
ASIOError ASIOSetSampleRate(ASIOSampleRate sampleRate);
ASIOError ASIOGetSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp);
ASIOError ASIOGetChannelInfo(ASIOChannelInfo* info);
ASIOError ASIOCreateBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                            ASIOCallbacks* callbacks);
ASIOError ASIODisposeBuffers();
ASIOError ASIOControlPanel();
ASIOError ASIOOutputReady();
