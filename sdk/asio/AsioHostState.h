#pragma once
// The loaded driver, shared by the driver list and the host calls.
struct IAsioDriver;

struct AsioHostState {
    IAsioDriver* driver = nullptr;
    bool initialised = false;   // ASIOInit succeeded and ASIOExit was not called
    bool comInitialised = false;
};

extern AsioHostState g_asioHost;
