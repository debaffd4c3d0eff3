/*
 * Declares the driver object, which holds one thread, and the module-wide record it shares with
 * the exported control functions. The class factory creates the object; TestAsioDriverSwitch
 * reaches it through the live pointer and then waits in Switch. Configuration, report and captured
 * sound sit in the single TestDriverModule that TestDriver() returns, behind a mutex separate from
 * the object's own. UpdateReport wraps a change to the report in that module lock.
 */
#pragma once
// The stand-in driver object (internal to the DLL).
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/asio/AsioDriverInterface.h"
#include "sdk/asio/testdriver/TestAsioDriverControl.h"

extern const CLSID kTestAsioDriverClsid;

class TestAsioDriver : public IAsioDriver {
public:
    TestAsioDriver();
    virtual ~TestAsioDriver();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IAsioDriver
    ASIOBool init(void* sysHandle) override;
    void getDriverName(char* name) override;
    LONG getDriverVersion() override;
    void getErrorMessage(char* text) override;
    ASIOError start() override;
    ASIOError stop() override;
    ASIOError getChannels(LONG* numInputChannels, LONG* numOutputChannels) override;
    ASIOError getLatencies(LONG* inputLatency, LONG* outputLatency) override;
    ASIOError getBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity) override;
    ASIOError canSampleRate(ASIOSampleRate sampleRate) override;
    ASIOError getSampleRate(ASIOSampleRate* sampleRate) override;
    ASIOError setSampleRate(ASIOSampleRate sampleRate) override;
    ASIOError getClockSources(ASIOClockSource* clocks, LONG* numSources) override;
    ASIOError setClockSource(LONG reference) override;
    ASIOError getSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp) override;
    ASIOError getChannelInfo(ASIOChannelInfo* info) override;
    ASIOError createBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                            ASIOCallbacks* callbacks) override;
    ASIOError disposeBuffers() override;
    ASIOError controlPanel() override;
    ASIOError future(LONG selector, void* opt) override;
    ASIOError outputReady() override;

    // Manual mode: run `count` switches on the driver thread; waits for them.
    LONG Switch(LONG count);

private:
    struct Channel {
        bool isInput;
        LONG number;
        std::vector<unsigned char> halves[2];
    };

    void Run();
    void DoSwitch();
    void CaptureHalf(int half);
    LONG SampleBytes() const;

    // Starts at one for the creator; Factory::CreateInstance gives that reference back with
    // Release after its QueryInterface.
    std::atomic<ULONG> refs_{1};
    // Separate from TestDriverModule::config: a TestAsioDriverConfigure call writes the module's
    // copy, not this one.
    TestAsioDriverConfig config_;
    double rate_;
    bool initialised_ = false;
    std::vector<Channel> channels_;
    // An entry that points into channels_ goes stale when that vector reallocates or is cleared.
    Channel* outputs_[2] = {nullptr, nullptr};
    LONG bufferSize_ = 0;
    ASIOCallbacks callbacks_{};
    bool timeInfo_ = false;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    bool running_ = false;
    bool stopping_ = false;
    LONG pending_ = 0;
    std::atomic<LONG> switches_{0};
};

// Module state shared by the driver object and the control functions.
struct TestDriverModule {
    std::mutex mutex;
    TestAsioDriverConfig config{};
    TestAsioDriverReport report{};
    std::vector<unsigned char> captured[2];
    // TestAsioDriverSwitch reads this under the mutex and returns 0 while it is null.
    TestAsioDriver* live = nullptr;  // the driver object, while one exists
};
TestDriverModule& TestDriver();

// Runs `update` on the report under the module's lock.
template <class F>
void UpdateReport(F update) {
    // The mutex is not recursive and stays held while update runs, so update must not call
    // UpdateReport again or a control function that takes the same lock.
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    update(TestDriver().report);
}
