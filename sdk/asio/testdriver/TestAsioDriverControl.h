#pragma once
// Control functions of the stand-in ASIO driver used by the tests. The driver
// is an in-process COM server registered under "software\asio"; a test loads
// the same DLL (LoadLibrary on the registered path), configures it before the
// host creates the driver, steps its buffer switches and reads back what it
// "played": at each switch, the half it starts playing, for the first two
// output channels, in switch order.
#include "sdk/asio/AsioTypes.h"

// {6F0E4A52-9C1B-4C1E-9E51-7A3D2B8C4F10}
#define TEST_ASIO_DRIVER_CLSID_TEXT "{6F0E4A52-9C1B-4C1E-9E51-7A3D2B8C4F10}"
#define TEST_ASIO_DRIVER_NAME "Velmaro Test ASIO"

struct TestAsioDriverConfig {
    LONG inputs;
    LONG outputs;
    LONG minSize, maxSize, preferredSize, granularity;  // frames
    double sampleRate;         // reported until the host sets one
    LONG sampleType;           // of every channel
    LONG supportsOutputReady;  // 1: outputReady answers ASE_OK
    LONG manualSwitch;         // 1: switches happen only on TestAsioDriverSwitch
    LONG failInit;             // 1: init refuses
    LONG plainSwitch;          // 1: always call bufferSwitch, never the time-info form
};

struct TestAsioDriverReport {
    LONG createdInputs;   // buffer records of the last createBuffers
    LONG createdOutputs;
    LONG bufferSize;      // frames per half of the last createBuffers
    LONG setRateCalls;
    double lastSetRate;
    LONG outputReadyCalls;
    LONG switches;
    LONG timeInfoSwitches;  // delivered through bufferSwitchTimeInfo
    LONG running;
    LONG engineVersion;     // the host's answer to kAsioEngineVersion
    LONG liveObjects;       // driver objects not yet released
    LONG guardDamaged;      // the host wrote past the end of a half
};

extern "C" {
// Resets the report and the captured sound and stores the configuration for
// the next driver object.
void TestAsioDriverConfigure(const TestAsioDriverConfig* config);
// Manual mode: performs `count` buffer switches on the driver's thread and
// waits for them; returns the switches done (0 when the driver is not running).
LONG TestAsioDriverSwitch(LONG count);
void TestAsioDriverReadReport(TestAsioDriverReport* report);
// Bytes played so far on output `channel` (0 or 1); copies up to maxBytes.
LONG TestAsioDriverCaptured(LONG channel, void* buffer, LONG maxBytes);
}
