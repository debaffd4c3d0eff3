// The stand-in ASIO driver: reports the configured channels, sizes, rate and
// sample type, allocates the double buffers, and on a thread of its own
// "plays" the other half at each switch (appending it to
// the captured sound of the first two outputs) and asks for the next one.
#include "sdk/asio/testdriver/TestAsioDriver.h"

#include <chrono>
#include <cstring>

namespace {

// Copies at most size - 1 characters and always terminates: a 32-byte field keeps 31. strncpy
// fills the rest of the field with zeros, so the whole field is written. size must be at least 1.
void CopyText(char* to, const char* text, size_t size) {
    std::strncpy(to, text, size - 1);
    to[size - 1] = 0;
}

constexpr size_t kGuardBytes = 64;
constexpr unsigned char kGuardValue = 0xA5;

// Bytes one sample takes in a buffer. The default of 4 covers 32-bit integers, 32-bit floats and
// the narrower samples carried in 32 bits; an unknown type also gets 4.
LONG BytesOf(LONG type) {
    switch (type) {
    case ASIOSTInt16MSB:
    case ASIOSTInt16LSB: return 2;
    case ASIOSTInt24MSB:
    case ASIOSTInt24LSB: return 3;
    case ASIOSTFloat64MSB:
    case ASIOSTFloat64LSB: return 8;
    default: return 4;
    }
}

// High half first: 4294967298 (2^32 + 2) becomes hi 1, lo 2.
ASIOSamples Split(ULONGLONG value) {
    return ASIOSamples{static_cast<ULONG>(value >> 32), static_cast<ULONG>(value)};
}

}  // namespace

// Takes its own copy of the shared configuration under the lock, so later changes there reach only
// drivers created afterwards. It also registers itself as the live driver.
TestAsioDriver::TestAsioDriver() {
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    config_ = TestDriver().config;
    rate_ = config_.sampleRate;
    TestDriver().live = this;
    TestDriver().report.liveObjects++;
}

TestAsioDriver::~TestAsioDriver() {
    // The thread is joined before the shared mutex is taken: CaptureHalf needs that mutex, so
    // joining while holding it could deadlock.
    stop();
    disposeBuffers();
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    // A driver created later may have taken the slot, and its registration must survive.
    if (TestDriver().live == this) TestDriver().live = nullptr;
    TestDriver().report.liveObjects--;
}

HRESULT STDMETHODCALLTYPE TestAsioDriver::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    // The class id is accepted as an interface id because AsioLoadDriver asks for the driver that
    // way.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kTestAsioDriverClsid)) {
        *object = static_cast<IAsioDriver*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TestAsioDriver::AddRef() { return ++refs_; }

ULONG STDMETHODCALLTYPE TestAsioDriver::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

ASIOBool TestAsioDriver::init(void*) {
    initialised_ = config_.failInit == 0;
    return initialised_ ? ASIOTrue : ASIOFalse;
}

void TestAsioDriver::getDriverName(char* name) { CopyText(name, TEST_ASIO_DRIVER_NAME, 32); }
LONG TestAsioDriver::getDriverVersion() { return 1; }

void TestAsioDriver::getErrorMessage(char* text) {
    CopyText(text, initialised_ ? "" : "The test driver was told to refuse.", 124);
}

ASIOError TestAsioDriver::getChannels(LONG* numInputChannels, LONG* numOutputChannels) {
    *numInputChannels = config_.inputs;
    *numOutputChannels = config_.outputs;
    return ASE_OK;
}

// Both latencies equal one buffer half, and are 0 while no buffers exist.
ASIOError TestAsioDriver::getLatencies(LONG* inputLatency, LONG* outputLatency) {
    *inputLatency = *outputLatency = bufferSize_;
    return ASE_OK;
}

ASIOError TestAsioDriver::getBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity) {
    *minSize = config_.minSize;
    *maxSize = config_.maxSize;
    *preferredSize = config_.preferredSize;
    *granularity = config_.granularity;
    return ASE_OK;
}

ASIOError TestAsioDriver::canSampleRate(ASIOSampleRate sampleRate) {
    return sampleRate > 0 ? ASE_OK : ASE_NoClock;
}

ASIOError TestAsioDriver::getSampleRate(ASIOSampleRate* sampleRate) {
    *sampleRate = rate_;
    return ASE_OK;
}

ASIOError TestAsioDriver::setSampleRate(ASIOSampleRate sampleRate) {
    if (sampleRate <= 0) return ASE_NoClock;
    // Run works out its period once at its start, so a change made while running alters the
    // reported rate but not the pace until the next start.
    rate_ = sampleRate;
    UpdateReport([&](TestAsioDriverReport& r) {
        r.setRateCalls++;
        r.lastSetRate = sampleRate;
    });
    return ASE_OK;
}

ASIOError TestAsioDriver::getClockSources(ASIOClockSource* clocks, LONG* numSources) {
    // numSources is the capacity of the array on entry and the number of sources filled in on
    // return.
    if (!clocks || !numSources || *numSources < 1) return ASE_InvalidParameter;
    std::memset(clocks, 0, sizeof *clocks);
    clocks->isCurrentSource = ASIOTrue;
    CopyText(clocks->name, "Internal", sizeof clocks->name);
    *numSources = 1;
    return ASE_OK;
}

ASIOError TestAsioDriver::setClockSource(LONG reference) { return reference == 0 ? ASE_OK : ASE_InvalidParameter; }

// The position is the number of finished switches times the buffer size: 3 switches of 512 samples
// give 1536. The time is the millisecond tick count scaled to nanoseconds.
ASIOError TestAsioDriver::getSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp) {
    *samplePosition = Split(static_cast<ULONGLONG>(switches_.load()) * static_cast<ULONGLONG>(bufferSize_));
    *timeStamp = Split(static_cast<ULONGLONG>(GetTickCount()) * 1000000ull);
    return ASE_OK;
}

ASIOError TestAsioDriver::getChannelInfo(ASIOChannelInfo* info) {
    LONG count = info->isInput ? config_.inputs : config_.outputs;
    if (info->channel < 0 || info->channel >= count) return ASE_InvalidParameter;
    info->isActive = ASIOFalse;
    // A channel is active when the current buffers include it, matched by both direction and
    // number.
    for (const Channel& c : channels_)
        if (c.isInput == (info->isInput != 0) && c.number == info->channel) info->isActive = ASIOTrue;
    info->channelGroup = 0;
    info->type = config_.sampleType;
    CopyText(info->name, info->isInput ? "Test In" : "Test Out", sizeof info->name);
    return ASE_OK;
}

LONG TestAsioDriver::SampleBytes() const { return BytesOf(config_.sampleType); }

// Builds two halves for each requested channel and hands their addresses to the host. Those
// addresses hold until disposeBuffers or the next createBuffers frees the storage.
ASIOError TestAsioDriver::createBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                                        ASIOCallbacks* callbacks) {
    if (!initialised_ || running_) return ASE_InvalidMode;
    if (bufferSize <= 0 || numChannels <= 0 || !callbacks) return ASE_InvalidParameter;
    disposeBuffers();
    // Sized once up front, since outputs_ will point at elements of this vector and a later resize
    // could move them.
    channels_.resize(static_cast<size_t>(numChannels));
    LONG inputs = 0, outputs = 0;
    size_t bytes = static_cast<size_t>(bufferSize) * static_cast<size_t>(SampleBytes());
    for (LONG i = 0; i < numChannels; ++i) {
        ASIOBufferInfo& info = bufferInfos[i];
        LONG count = info.isInput ? config_.inputs : config_.outputs;
        if (info.channelNum < 0 || info.channelNum >= count) {
            // Without channels, start() refuses with ASE_InvalidMode, so a failed request cannot
            // be played.
            channels_.clear();
            return ASE_InvalidParameter;
        }
        Channel& c = channels_[static_cast<size_t>(i)];
        c.isInput = info.isInput != 0;
        c.number = info.channelNum;
        for (int h = 0; h < 2; ++h) {
            // Guard bytes after each half show a host writing past it.
            c.halves[h].assign(bytes + kGuardBytes, kGuardValue);
            std::memset(c.halves[h].data(), 0, bytes);
            info.buffers[h] = c.halves[h].data();
        }
        (c.isInput ? inputs : outputs)++;
    }
    // Only output numbers 0 and 1 are captured. An output that was not requested keeps the null
    // pointer set by disposeBuffers.
    for (Channel& c : channels_)
        if (!c.isInput && c.number < 2) outputs_[c.number] = &c;
    bufferSize_ = bufferSize;
    // The function pointers are copied, so the driver does not depend on the host's structure
    // afterwards.
    callbacks_ = *callbacks;
    LONG version = callbacks_.asioMessage ? callbacks_.asioMessage(kAsioEngineVersion, 0, nullptr, nullptr) : 0;
    // Time info is used only if the configuration allows it, both callbacks exist, and the host
    // answers 1 first to knowing the selector and then to the selector itself. Otherwise DoSwitch
    // falls back to bufferSwitch. These questions run on the caller's thread, not the driver's.
    timeInfo_ = !config_.plainSwitch && callbacks_.bufferSwitchTimeInfo && callbacks_.asioMessage &&
                callbacks_.asioMessage(kAsioSelectorSupported, kAsioSupportsTimeInfo, nullptr, nullptr) == 1 &&
                callbacks_.asioMessage(kAsioSupportsTimeInfo, 0, nullptr, nullptr) == 1;
    UpdateReport([&](TestAsioDriverReport& r) {
        r.createdInputs = inputs;
        r.createdOutputs = outputs;
        r.bufferSize = bufferSize;
        r.engineVersion = version;
    });
    return ASE_OK;
}

ASIOError TestAsioDriver::disposeBuffers() {
    // The thread reads the channels and their halves, so it has to end before they are freed.
    if (running_) stop();
    channels_.clear();
    outputs_[0] = outputs_[1] = nullptr;
    bufferSize_ = 0;
    return ASE_OK;
}

ASIOError TestAsioDriver::controlPanel() { return ASE_NotPresent; }
ASIOError TestAsioDriver::future(LONG, void*) { return ASE_InvalidParameter; }

ASIOError TestAsioDriver::outputReady() {
    if (!config_.supportsOutputReady) return ASE_NotPresent;
    UpdateReport([](TestAsioDriverReport& r) { r.outputReadyCalls++; });
    return ASE_OK;
}

ASIOError TestAsioDriver::start() {
    if (channels_.empty()) return ASE_InvalidMode;
    if (running_) return ASE_OK;
    // The counters are reset before the thread exists, so it starts with no stale requests and the
    // sample position begins again at 0.
    stopping_ = false;
    pending_ = 0;
    switches_ = 0;
    running_ = true;
    UpdateReport([](TestAsioDriverReport& r) { r.running = 1; });
    thread_ = std::thread([this] { Run(); });
    return ASE_OK;
}

ASIOError TestAsioDriver::stop() {
    if (!running_) return ASE_OK;
    {
        // Setting the flag under the mutex keeps Run from testing it, missing the notification and
        // then sleeping on. The lock is released before the join because Run needs it to finish.
        // Do not call this from a host callback, which runs on the thread being joined.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    running_ = false;
    UpdateReport([](TestAsioDriverReport& r) { r.running = 0; });
    return ASE_OK;
}

// Requests count switches and blocks until they are done: with 4 finished and a count of 3, it
// waits for 7. A stop also ends the wait. Without manualSwitch the requests are ignored by Run,
// and this simply waits for the timed switches.
LONG TestAsioDriver::Switch(LONG count) {
    if (!running_ || count <= 0) return 0;
    std::unique_lock<std::mutex> lock(mutex_);
    LONG target = switches_ + count;
    pending_ += count;
    wake_.notify_all();
    done_.wait(lock, [&] { return switches_ >= target || stopping_; });
    return count;
}

void TestAsioDriver::Run() {
    // One half lasts bufferSize / rate seconds when the driver runs freely.
    double rate = rate_ > 0 ? rate_ : 44100.0;
    // At 44100 Hz, a half of 441 samples gives a period of 10000 microseconds.
    auto period = std::chrono::microseconds(static_cast<long long>(bufferSize_ * 1e6 / rate));
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (config_.manualSwitch) {
            // In manual mode each pending request releases exactly one switch; no time is kept.
            wake_.wait(lock, [&] { return stopping_ || pending_ > 0; });
            if (stopping_) break;
            pending_--;
        } else if (wake_.wait_for(lock, period, [&] { return stopping_; })) {
            break;
        }
        // DoSwitch takes this mutex itself and calls into the host, so the lock must not be held
        // across it.
        lock.unlock();
        DoSwitch();
        lock.lock();
        done_.notify_all();
    }
    // Wakes a caller still waiting in Switch, whose condition also accepts stopping_.
    done_.notify_all();
}

void TestAsioDriver::CaptureHalf(int half) {
    // The shared mutex covers both the damage flag and the captured sound. Guards are checked on
    // both halves of every channel, inputs included, and the flag is only ever set here.
    std::lock_guard<std::mutex> lock(TestDriver().mutex);
    for (Channel& channel : channels_) {
        for (const std::vector<unsigned char>& h : channel.halves)
            for (size_t i = h.size() - kGuardBytes; i < h.size(); ++i)
                if (h[i] != kGuardValue) TestDriver().report.guardDamaged = 1;
    }
    for (int c = 0; c < 2; ++c) {
        if (!outputs_[c]) continue;
        const std::vector<unsigned char>& bytes = outputs_[c]->halves[half];
        std::vector<unsigned char>& to = TestDriver().captured[c];
        // The guard bytes are left out of the captured sound. The 64 MiB limit is tested before
        // appending, so the last half added may run past it.
        if (to.size() < (64u << 20)) to.insert(to.end(), bytes.begin(), bytes.end() - kGuardBytes);
    }
}

// Starts playing the other half (captured whole, as the host left it) and
// hands the host half `index`, which just finished playing.
void TestAsioDriver::DoSwitch() {
    // The lowest bit of the count picks the half: at count 0 the driver plays half 1 and hands the
    // host half 0, at count 1 the reverse.
    LONG done = switches_.load();
    int index = static_cast<int>(done & 1);
    CaptureHalf(1 - index);
    if (timeInfo_) {
        ASIOTime time{};
        time.timeInfo.speed = 1.0;
        time.timeInfo.sampleRate = rate_;
        // The count has not advanced yet, so the first switch reports position 0.
        getSamplePosition(&time.timeInfo.samplePosition, &time.timeInfo.systemTime);
        time.timeInfo.flags = kSystemTimeValid | kSamplePositionValid | kSampleRateValid;
        callbacks_.bufferSwitchTimeInfo(&time, index, ASIOTrue);
    } else if (callbacks_.bufferSwitch) {
        callbacks_.bufferSwitch(index, ASIOTrue);
    }
    // Counted after the callback returns, so Switch wakes only once the host has finished with its
    // half. The mutex is needed because Switch tests the count under it.
    std::lock_guard<std::mutex> lock(mutex_);
    switches_++;
    UpdateReport([&](TestAsioDriverReport& r) {
        r.switches++;
        if (timeInfo_) r.timeInfoSwitches++;
    });
}
