/*
 * Puts the mixer into a known state for a test and gets the sound it should produce. Each
 * reference render reopens the mixer, starts the looping scene and collects blocks straight from a
 * render function, with no output opened; FindStream then looks for the start of that stream in
 * what an output played. The scene samples, the window and the driver record are static and shared
 * by the tests of one process.
 */
#include "tests/mixer/output/OutputTestSupport.h"

#include <cstring>

#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/OutputState.h"
#include "sdk/asio/AsioHost.h"

namespace outtest {
namespace {

constexpr int kSceneLength = 16000;

// Room after the end for the loops' read-ahead.
SHORT g_wave[kSceneLength + 256];

// An exported function of the driver DLL (through the generic function
// pointer type, which any function pointer may be cast to and from).
template <class T>
T Proc(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

void BuildWave() {
    // The step 7919 and the modulus 30011 share no factor, so all 16256 values differ; they run
    // from -15000 to at most 15010 and fit a SHORT. Sample 0 is 1234 - 15000 = -13766.
    for (int i = 0; i < kSceneLength + 256; ++i)
        g_wave[i] = static_cast<SHORT>((i * 7919 + 1234) % 30011 - 15000);
}

}  // namespace

HWND TestWindow() {
    // Made on the first call and handed out again afterwards, so callers must not destroy it.
    static HWND window = CreateWindowExA(0, "STATIC", "output tests", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
    return window;
}

void OpenMixer(LONG rate, MixerType type) {
    // Close first, so that the type and rate are set with no earlier scene still playing.
    MixerClose();
    SetMixerType(type);
    MixerOpen(32, rate);
    MixerDSPDisable();
    MixerForceSetFader(1.0, 1.0);
    MixerSetMasterGain(1.0);
}

void StartScene() {
    BuildWave();
    MixerPlayDescriptor d{};
    // The voice loops on after this function returns, so the samples are in static storage and not
    // on the stack.
    d.data = g_wave;
    d.kind = MIXER_SAMPLE_PCM16;
    d.loopMode = MIXER_LOOP_FOREVER;
    d.start = 0;
    d.loopStart = 0;
    d.loopEnd = kSceneLength;
    d.end = kSceneLength;
    d.pitchStep = 65536;
    MixerPlaySample(&d, 1);
}

static std::vector<SHORT> Reference(LONG rate, int blocks, void (*render)(SHORT*)) {
    OpenMixer(rate);
    StartScene();
    std::vector<SHORT> stream;
    SHORT block[MIXER_BLOCK_SAMPLES];
    for (int b = 0; b < blocks; ++b) {
        render(block);
        // blockBytes counts bytes and a SHORT has two, so a blockBytes of 256 appends 128 samples.
        stream.insert(stream.end(), block, block + g_MixerState.blockBytes / 2);
    }
    MixerClose();
    return stream;
}

std::vector<SHORT> ReferenceVoiceStream(LONG rate, int blocks) {
    return Reference(rate, blocks, [](SHORT* b) { OutputRenderVoiceBlock(b); });
}

std::vector<SHORT> ReferenceBusStream(LONG rate, int blocks) {
    return Reference(rate, blocks, [](SHORT* b) { OutputRenderBusBlock(b); });
}

long FindStream(const std::vector<SHORT>& played, const std::vector<SHORT>& reference, size_t probe) {
    if (reference.size() < probe || played.size() < probe) return -1;
    // Steps by two samples, one stereo frame, so left is never matched against right. With 200
    // played samples and a probe of 64, the last start tried is 136.
    for (size_t at = 0; at + probe <= played.size(); at += 2)
        if (std::memcmp(&played[at], reference.data(), probe * sizeof(SHORT)) == 0) return static_cast<long>(at);
    return -1;
}

std::string WinePath(const std::string& unixPath) {
    return !unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath;
}

TestAsioDriverReport AsioTestDriver::Report() const {
    TestAsioDriverReport r{};
    // Without a loaded driver the report stays all zero.
    if (readReport) readReport(&r);
    return r;
}

std::vector<unsigned char> AsioTestDriver::Played(LONG channel) const {
    // The first call passes no buffer and gets the size, the second copies the bytes. The driver
    // must have loaded, as captured is null until then.
    std::vector<unsigned char> bytes(static_cast<size_t>(captured(channel, nullptr, 0)));
    captured(channel, bytes.data(), static_cast<LONG>(bytes.size()));
    return bytes;
}

const AsioTestDriver& AsioDriver() {
    static AsioTestDriver driver = [] {
        AsioTestDriver d;
        d.module = LoadLibraryA(WinePath(VELMARO_ASIO_TEST_DRIVER).c_str());
        if (!d.module) return d;
        auto reg = Proc<HRESULT(STDAPICALLTYPE*)()>(d.module, "DllRegisterServer");
        d.configure = Proc<void (*)(const TestAsioDriverConfig*)>(d.module, "TestAsioDriverConfigure");
        d.switches = Proc<LONG (*)(LONG)>(d.module, "TestAsioDriverSwitch");
        d.readReport = Proc<void (*)(TestAsioDriverReport*)>(d.module, "TestAsioDriverReadReport");
        d.captured = Proc<LONG (*)(LONG, void*, LONG)>(d.module, "TestAsioDriverCaptured");
        // A missing export or failed registration clears module, the one field callers test for
        // failure.
        if (!reg || FAILED(reg()) || !d.configure || !d.switches || !d.readReport || !d.captured) {
            d.module = nullptr;
            return d;
        }
        char name[64];
        // Runs after registration, so the list can include this driver; index stays -1 if the name
        // is not found.
        for (LONG i = 0; AsioDriverName(i, name, sizeof name); ++i)
            if (std::strcmp(name, TEST_ASIO_DRIVER_NAME) == 0) d.index = i;
        return d;
    }();
    return driver;
}

TestAsioDriverConfig DefaultAsioConfig() {
    TestAsioDriverConfig c{};
    c.inputs = 2;
    c.outputs = 2;
    c.minSize = 64;
    c.maxSize = 4096;
    c.preferredSize = 512;
    c.granularity = -1;
    c.sampleRate = 44100.0;
    c.sampleType = ASIOSTInt16LSB;
    c.supportsOutputReady = 1;
    c.manualSwitch = 1;
    return c;
}

}  // namespace outtest
