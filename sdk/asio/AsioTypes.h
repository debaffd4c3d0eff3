#pragma once
// Types and constants of the ASIO driver interface as the host sees them:
// result codes, sample types, buffer and channel records, the callbacks a
// host hands to a driver and the time record of a buffer switch. The layout
// follows the binary interface the drivers implement (32-bit integers, 4-byte
// packing on Windows). No Windows header is needed, so platform-free code
// (the sample conversion of the mixer) can use it too.
#include "mfc/WinTypes.h"

typedef LONG ASIOBool;
typedef LONG ASIOError;
typedef LONG ASIOSampleType;
typedef double ASIOSampleRate;

enum : LONG {
    ASIOFalse = 0,
    ASIOTrue = 1,
};

// Results of driver calls; 0 (ASE_OK) is success.
enum : LONG {
    ASE_OK = 0,
    ASE_SUCCESS = 0x3f4847a0,
    ASE_NotPresent = -1000,
    ASE_HWMalfunction = -999,
    ASE_InvalidParameter = -998,
    ASE_InvalidMode = -997,
    ASE_SPNotAdvancing = -996,
    ASE_NoClock = -995,
    ASE_NoMemory = -994,
};

// Results of loading a driver from the installed-driver list.
enum : LONG {
    kAsioDriverListError = -5000,
    kAsioDriverInvalidParam = -5001,
    kAsioDriverAlreadyOpen = -5002,
    kAsioDriverNotFound = -5003,
    kAsioDriverNoMemory = -5004,
};

// Sample formats of a channel. MSB = big-endian, LSB = little-endian; the
// "Int32xxNN" forms carry an NN-bit sample in the low bits of 32.
enum : LONG {
    ASIOSTInt16MSB = 0,
    ASIOSTInt24MSB = 1,
    ASIOSTInt32MSB = 2,
    ASIOSTFloat32MSB = 3,
    ASIOSTFloat64MSB = 4,
    ASIOSTInt32MSB16 = 8,
    ASIOSTInt32MSB18 = 9,
    ASIOSTInt32MSB20 = 10,
    ASIOSTInt32MSB24 = 11,
    ASIOSTInt16LSB = 16,
    ASIOSTInt24LSB = 17,
    ASIOSTInt32LSB = 18,
    ASIOSTFloat32LSB = 19,
    ASIOSTFloat64LSB = 20,
    ASIOSTInt32LSB16 = 24,
    ASIOSTInt32LSB18 = 25,
    ASIOSTInt32LSB20 = 26,
    ASIOSTInt32LSB24 = 27,
};

// Message selectors of the host callback asioMessage.
enum : LONG {
    kAsioSelectorSupported = 1,
    kAsioEngineVersion = 2,
    kAsioResetRequest = 3,
    kAsioBufferSizeChange = 4,
    kAsioResyncRequest = 5,
    kAsioLatenciesChanged = 6,
    kAsioSupportsTimeInfo = 7,
    kAsioSupportsTimeCode = 8,
    kAsioMMCCommand = 9,
};

// Valid bits of AsioTimeInfo::flags.
enum : ULONG {
    kSystemTimeValid = 1,
    kSamplePositionValid = 1 << 1,
    kSampleRateValid = 1 << 2,
    kSpeedValid = 1 << 3,
    kSampleRateChanged = 1 << 4,
    kClockSourceChanged = 1 << 5,
};

#if defined(_WIN32)
#pragma pack(push, 4)
#endif

// 64-bit counts as two 32-bit halves.
struct ASIOSamples {
    ULONG hi;
    ULONG lo;
};
typedef ASIOSamples ASIOTimeStamp;

struct ASIODriverInfo {
    LONG asioVersion;  // in: the host's version
    LONG driverVersion;
    char name[32];
    char errorMessage[124];
    void* sysRef;  // in: the host's window
};

struct ASIOBufferInfo {
    ASIOBool isInput;
    LONG channelNum;
    void* buffers[2];  // out: the two halves
};

struct ASIOChannelInfo {
    LONG channel;       // in
    ASIOBool isInput;   // in
    ASIOBool isActive;
    LONG channelGroup;
    ASIOSampleType type;
    char name[32];
};

struct AsioTimeInfo {
    double speed;
    ASIOTimeStamp systemTime;  // nanoseconds
    ASIOSamples samplePosition;
    ASIOSampleRate sampleRate;
    ULONG flags;
    char reserved[12];
};

struct ASIOTimeCode {
    double speed;
    ASIOSamples timeCodeSamples;
    ULONG flags;
    char future[64];
};

struct ASIOTime {
    LONG reserved[4];
    AsioTimeInfo timeInfo;
    ASIOTimeCode timeCode;
};

// Host functions the driver calls on its own thread.
struct ASIOCallbacks {
    void (*bufferSwitch)(LONG doubleBufferIndex, ASIOBool directProcess);
    void (*sampleRateDidChange)(ASIOSampleRate rate);
    LONG (*asioMessage)(LONG selector, LONG value, void* message, double* opt);
    ASIOTime* (*bufferSwitchTimeInfo)(ASIOTime* params, LONG doubleBufferIndex, ASIOBool directProcess);
};

struct ASIOClockSource {
    LONG index;
    LONG associatedChannel;
    LONG associatedGroup;
    ASIOBool isCurrentSource;
    char name[32];
};

#if defined(_WIN32)
#pragma pack(pop)
#endif

// 64-bit value of a two-halves count.
inline double AsioSamplesToDouble(const ASIOSamples& s) {
    return static_cast<double>(s.hi) * 4294967296.0 + static_cast<double>(s.lo);
}
