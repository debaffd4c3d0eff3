// Host calls forwarded to the loaded driver.
#include <cstring>

#include "sdk/asio/AsioDriverInterface.h"
#include "sdk/asio/AsioHost.h"
#include "sdk/asio/AsioHostState.h"

namespace {

// The driver once ASIOInit has succeeded, else null.
IAsioDriver* Ready() { return g_asioHost.initialised ? g_asioHost.driver : nullptr; }

}  // namespace

// Works on the loaded driver directly, because Ready() yields null until this call has succeeded.
// A repeated call returns ASE_OK without calling the driver again or filling in info.
ASIOError ASIOInit(ASIODriverInfo* info) {
    IAsioDriver* driver = g_asioHost.driver;
    if (!driver || !info) return ASE_NotPresent;
    if (g_asioHost.initialised) return ASE_OK;
    // The output fields are cleared before the driver runs, so a refusal leaves the version at 0
    // and the name empty. asioVersion and sysRef belong to the host and stay untouched.
    info->driverVersion = 0;
    std::memset(info->name, 0, sizeof info->name);
    std::memset(info->errorMessage, 0, sizeof info->errorMessage);
    if (!driver->init(info->sysRef)) {
        driver->getErrorMessage(info->errorMessage);
        // Forces an end on the text even if the driver filled all 124 bytes; the 32-byte name gets
        // the same treatment below.
        info->errorMessage[sizeof info->errorMessage - 1] = 0;
        return ASE_NotPresent;
    }
    info->driverVersion = driver->getDriverVersion();
    driver->getDriverName(info->name);
    info->name[sizeof info->name - 1] = 0;
    // Set last, since this flag is what lets Ready() hand out the driver to the other calls.
    g_asioHost.initialised = true;
    return ASE_OK;
}

// Only closes the gate that Ready() checks. The driver object stays loaded until AsioUnloadDriver,
// and a later ASIOInit calls its init again.
ASIOError ASIOExit() {
    if (!g_asioHost.driver) return ASE_NotPresent;
    g_asioHost.initialised = false;
    return ASE_OK;
}

ASIOError ASIOStart() {
    IAsioDriver* d = Ready();
    return d ? d->start() : ASE_NotPresent;
}

ASIOError ASIOStop() {
    IAsioDriver* d = Ready();
    return d ? d->stop() : ASE_NotPresent;
}

ASIOError ASIOGetChannels(LONG* numInputChannels, LONG* numOutputChannels) {
    IAsioDriver* d = Ready();
    // Readiness is tested before the pointers, so a call without an initialised driver gives
    // ASE_NotPresent even when its arguments are null. The other calls that take pointers keep
    // this order.
    if (!d) return ASE_NotPresent;
    if (!numInputChannels || !numOutputChannels) return ASE_InvalidParameter;
    return d->getChannels(numInputChannels, numOutputChannels);
}

ASIOError ASIOGetLatencies(LONG* inputLatency, LONG* outputLatency) {
    IAsioDriver* d = Ready();
    if (!d) return ASE_NotPresent;
    if (!inputLatency || !outputLatency) return ASE_InvalidParameter;
    return d->getLatencies(inputLatency, outputLatency);
}

ASIOError ASIOGetBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity) {
    IAsioDriver* d = Ready();
    if (!d) return ASE_NotPresent;
    if (!minSize || !maxSize || !preferredSize || !granularity) return ASE_InvalidParameter;
    return d->getBufferSize(minSize, maxSize, preferredSize, granularity);
}

ASIOError ASIOCanSampleRate(ASIOSampleRate sampleRate) {
    IAsioDriver* d = Ready();
    return d ? d->canSampleRate(sampleRate) : ASE_NotPresent;
}

ASIOError ASIOGetSampleRate(ASIOSampleRate* currentRate) {
    IAsioDriver* d = Ready();
    if (!d) return ASE_NotPresent;
    if (!currentRate) return ASE_InvalidParameter;
    return d->getSampleRate(currentRate);
}

ASIOError ASIOSetSampleRate(ASIOSampleRate sampleRate) {
    IAsioDriver* d = Ready();
    return d ? d->setSampleRate(sampleRate) : ASE_NotPresent;
}

ASIOError ASIOGetSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp) {
    IAsioDriver* d = Ready();
    if (!d) return ASE_NotPresent;
    if (!samplePosition || !timeStamp) return ASE_InvalidParameter;
    return d->getSamplePosition(samplePosition, timeStamp);
}

ASIOError ASIOGetChannelInfo(ASIOChannelInfo* info) {
    IAsioDriver* d = Ready();
    if (!d) return ASE_NotPresent;
    if (!info) return ASE_InvalidParameter;
    return d->getChannelInfo(info);
}

ASIOError ASIOCreateBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                            ASIOCallbacks* callbacks) {
    IAsioDriver* d = Ready();
    if (!d) return ASE_NotPresent;
    // The array must hold numChannels records, whose buffer pointers the driver fills in.
    // bufferSize is passed on unchecked, leaving the driver to accept or refuse it.
    if (!bufferInfos || numChannels <= 0 || !callbacks) return ASE_InvalidParameter;
    return d->createBuffers(bufferInfos, numChannels, bufferSize, callbacks);
}

ASIOError ASIODisposeBuffers() {
    IAsioDriver* d = Ready();
    return d ? d->disposeBuffers() : ASE_NotPresent;
}

ASIOError ASIOControlPanel() {
    IAsioDriver* d = Ready();
    return d ? d->controlPanel() : ASE_NotPresent;
}

// ASE_NotPresent has two sources here: no initialised driver, or a driver that answers so because
// it does not support the call.
ASIOError ASIOOutputReady() {
    IAsioDriver* d = Ready();
    return d ? d->outputReady() : ASE_NotPresent;
}
