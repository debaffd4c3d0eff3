// The Windows Media and RealAudio exporters over our stand-in runtimes,
// their files read back by readers written from the files' layouts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/EffectPresets.h"
#include "app/ExportInfo.h"
#include "app/ExportMix.h"
#include "app/MixDocuments.h"
#include "app/StudioGlobals.h"
#include "app/RealAudioExporter.h"
#include "app/TrackFiles.h"
#include "app/WindowsMediaExporter.h"
#include "common/PathNames.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/PerformanceSwitches.h"
#include "model/SessionEventType.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "model/Trk.h"
#include "tests/app/ExportFixture.h"
#include "tests/sdk/AsfReader.h"
#include "tests/sdk/RmbeReader.h"
#include "util/Processes.h"

namespace {

// Sets a runtime's test switch for one scope.
class TestSwitch {
public:
    TestSwitch(const char* variable, const char* value) : m_variable(variable) {
        ::SetEnvironmentVariableA(variable, value);
    }
    ~TestSwitch() { ::SetEnvironmentVariableA(m_variable, nullptr); }

private:
    const char* m_variable;
};

LONG LiveObjects(const char* library, const char* entry) {
    using Fn = LONG (*)();
    const HMODULE module = ::GetModuleHandleA(library);
    const Fn live = module ? (Fn)(void (*)())::GetProcAddress(module, entry) : nullptr;
    return live ? live() : -1;
}

// True when this thread's COM use is balanced (nothing left initialised).
bool ComUninitialised() {
    const HRESULT result = ::CoInitialize(nullptr);
    if (SUCCEEDED(result)) ::CoUninitialize();
    return result == S_OK;
}

// The elapsed time RenderBlock reached in the last block of buffer index
// (counted from 0) of blocksPerBuffer blocks.
uint32_t LastBlockMs(size_t index, size_t blocksPerBuffer) {
    return (uint32_t)((double)((index + 1) * blocksPerBuffer - 1) * (64000.0 / 44100.0));
}

// The PCM of the WAV exporter's file (behind its 46-byte header).
std::vector<uint8_t> WavPcm(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    return bytes.size() > 46 ? std::vector<uint8_t>(bytes.begin() + 46, bytes.end()) : std::vector<uint8_t>();
}

CExportInfo Info(const char* title, const char* author, const char* copyright, int quality) {
    CExportInfo info;
    info.title = title;
    info.author = author;
    info.copyright = copyright;
    info.quality = quality;
    return info;
}

class CompressedExport : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        RecordDeckPerformance(DeckPlaying, 1500);
        // The performance above sets no volume at its start (a recorded one
        // does), so the first export plays at the deck's initial volume and
        // every later one at the 80 the performance ended on: one export
        // first, so the formats' exports compare with the WAV export.
        ASSERT_EQ(ExportMixToWav(Path("First.wav").c_str()), 1);
    }
    int ExportWma(const std::string& path, CExportInfo info) {
        return ExportMixToWindowsMedia(path.c_str(), &info);
    }
    int ExportRm(const std::string& path, CExportInfo info) { return ExportMixToRealAudio(path.c_str(), &info); }
};

// Before any export has bound the runtime: a system without it asks 2100;
// No does nothing more, Yes tells the user to wait and runs the updater.
TEST_F(CompressedExport, AMissingRuntimeOffersTheUpdater) {
    if (::GetModuleHandleA("WMVCore.DLL")) GTEST_SKIP() << "the runtime is bound already";
    const std::string updates = std::string(PathFolder(GetProgramFolder())) + "\\System Updates";
    ::CreateDirectoryA(updates.c_str(), nullptr);
    const std::string record = updates + "\\launched.txt";
    ::DeleteFileA(record.c_str());
    ASSERT_TRUE(::CopyFileA((std::string(GetAppFolder()) + "FakeWizard.exe").c_str(),
                            (updates + "\\WMFADist.exe").c_str(), FALSE));
    TestSwitch missing("VELMARO_WMVCORE_TEST", "fail=load");

    m_boxAnswer = IDNO;
    EXPECT_EQ(ExportWma(Path("No.wma"), Info("t", "a", "c", 0)), 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("Warning - cannot export mix to Windows Media Audio."), std::string::npos);
    EXPECT_FALSE(FileExists(Path("No.wma")));

    m_boxes.clear();
    m_boxAnswer = IDYES;
    EXPECT_EQ(ExportWma(Path("Yes.wma"), Info("t", "a", "c", 0)), 0);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1], "Please wait until you get the 'setup has completed' message, then try your export again.");
    for (int i = 0; i < 250 && !FileExists(record); ++i) ::Sleep(20);
    EXPECT_TRUE(FileExists(record)) << "the updater ran";
}

// The profile by quality: 0 to 3 their own, anything else the first.
TEST_F(CompressedExport, WindowsMediaProfileFollowsTheQuality) {
    const struct {
        int quality;
        const char16_t* profile;
    } cases[] = {{0, u"{A9D4B819-16CC-4A59-9F37-693DBB0302D6}"}, {1, u"{B29CFFC6-F131-41DB-B5E8-99D8B0B945F4}"},
                 {2, u"{674EE767-0949-4FAC-875E-F4C9C292013B}"}, {3, u"{E96D67C9-1A39-4DC4-B900-B1184DC83620}"},
                 {4, u"{A9D4B819-16CC-4A59-9F37-693DBB0302D6}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        const std::string path = Path("Q.wma");
        ASSERT_EQ(ExportWma(path, Info("Night", "DJ", "(c) 2026", c.quality)), 1);
        const AsfContents file = ReadAsf(ReadFileBytes(path));
        ASSERT_EQ(file.extended.size(), 1u);
        EXPECT_TRUE(file.extended[0].second == c.profile);
    }
    EXPECT_EQ(LiveObjects("WMVCore.DLL", "WmvStandInLiveObjects"), 0);
    EXPECT_TRUE(ComUninitialised());
}

// The three tags, the input format, the PCM equal to the WAV export of the
// same mix, and the time stamps: 0, then where the previous buffer ended.
TEST_F(CompressedExport, WindowsMediaFileCarriesTheTagsAndTheRenderedSound) {
    ASSERT_EQ(ExportMixToWav(Path("Mix.wav").c_str()), 1);
    ASSERT_EQ(ExportWma(Path("Mix.wma"), Info("Night", "DJ Velmaro", "(c) 2026", 0)), 1);
    const AsfContents file = ReadAsf(ReadFileBytes(Path("Mix.wma")));
    EXPECT_TRUE(file.title == u"Night");
    EXPECT_TRUE(file.author == u"DJ Velmaro");
    EXPECT_TRUE(file.copyright == u"(c) 2026");
    const std::vector<uint8_t> format = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 0, 0};
    EXPECT_EQ(file.waveFormat, format);
    const std::vector<uint8_t> wav = WavPcm(Path("Mix.wav"));
    ASSERT_GE(file.samples.size(), 2u);
    const std::vector<uint8_t> pcm = file.Pcm();
    ASSERT_EQ(pcm.size(), wav.size());
    size_t differ = 0;
    while (differ < pcm.size() && pcm[differ] == wav[differ]) ++differ;
    EXPECT_EQ(differ, pcm.size()) << "the same sound as the WAV export";
    for (size_t i = 0; i < file.samples.size(); ++i) {
        EXPECT_EQ(file.samples[i].bytes.size(), 32768u);
        EXPECT_EQ(file.samples[i].timeMs, i == 0 ? 0u : LastBlockMs(i - 1, 128)) << "sample " << i;
    }
}

// A title of 512 characters does not fit the attribute: it is left out and
// the export goes on.
TEST_F(CompressedExport, AnOverlongTitleIsSkipped) {
    const std::string title(512, 'T');
    ASSERT_EQ(ExportWma(Path("Long.wma"), Info(title.c_str(), "DJ", "", 1)), 1);
    const AsfContents file = ReadAsf(ReadFileBytes(Path("Long.wma")));
    EXPECT_TRUE(file.title.empty());
    EXPECT_TRUE(file.author == u"DJ");
    const std::string fits(511, 'T');
    ASSERT_EQ(ExportWma(Path("Fits.wma"), Info(fits.c_str(), "DJ", "", 1)), 1);
    EXPECT_EQ(ReadAsf(ReadFileBytes(Path("Fits.wma"))).title.size(), 511u);
}

// A failure at any step fails the export, releases every object of the
// runtime and leaves COM as it was; only failures while writing samples
// (and the flush and end that finish the file) show their text.
TEST_F(CompressedExport, WindowsMediaFailuresReleaseEverything) {
    const struct {
        const char* when;
        bool box;
    } cases[] = {{"fail=WMCreateProfileManager", false}, {"fail=QueryProfileManager2", false},
                 {"fail=LoadProfileByID", false},         {"fail=WMCreateWriterPriv", false},
                 {"fail=SetProfile", false},              {"fail=SetOutputFilename", false},
                 {"fail=GetInputCount", false},           {"twoinputs", false},
                 {"fail=GetInputProps", false},           {"fail=GetType", false},
                 {"videoinput", false},                   {"fail=QueryHeaderInfo", false},
                 {"fail=SetMediaType", false},            {"fail=SetInputProps", false},
                 {"fail=BeginWriting", false},            {"fail=AllocateSample", true},
                 {"fail=GetBufferAndLength", true},       {"shortbuffer", true},
                 {"fail=WriteSample", true},              {"fail=Flush", true},
                 {"fail=EndWriting", true}};
    const std::string target = Path("Kept.wma");
    ASSERT_EQ(ExportWma(target, Info("Kept", "", "", 0)), 1);
    const std::vector<unsigned char> kept = ReadFileBytes(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        m_boxes.clear();
        {
            TestSwitch failing("VELMARO_WMVCORE_TEST", c.when);
            EXPECT_EQ(ExportWma(target, Info("New", "", "", 0)), 0);
        }
        EXPECT_EQ(LiveObjects("WMVCore.DLL", "WmvStandInLiveObjects"), 0);
        EXPECT_TRUE(ComUninitialised());
        EXPECT_EQ(m_boxes.size(), c.box ? 1u : 0u);
        if (c.box && !m_boxes.empty()) {
            EXPECT_NE(m_boxes[0].find("(hr=0x"), std::string::npos);
        }
        EXPECT_TRUE(ReadFileBytes(target) == kept) << "the previous file stays";
    }
}

// The audience by quality (outside 0 to 5: 0), the four output types and the
// clip's tags as the engine got them.
TEST_F(CompressedExport, RealAudioSettingsReachTheEngine) {
    const struct {
        int quality, audience;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        ASSERT_EQ(ExportRm(Path("Q.rm"), Info("Night", "DJ", "(c) Us", c.quality)), 1);
        const RmbeContents file = ReadRmbe(ReadFileBytes(Path("Q.rm")));
        EXPECT_EQ(file.Values("Audience"), std::vector<std::string>{std::to_string(c.audience)});
        EXPECT_EQ(file.Values("Target setting 9"), std::vector<std::string>{"3"});
    }
    const RmbeContents file = ReadRmbe(ReadFileBytes(Path("Q.rm")));
    const std::vector<std::string> types = {"audio/x-pn-realaudio on", "video/x-pn-realvideo off",
                                            "application/x-pn-realevent off", "application/x-pn-imagemap off"};
    EXPECT_EQ(file.Values("Output type"), types);
    EXPECT_EQ(file.Values("Clip 12"), std::vector<std::string>{"Night"});
    EXPECT_EQ(file.Values("Clip 14"), std::vector<std::string>{"DJ"});
    EXPECT_EQ(file.Values("Clip 16"), std::vector<std::string>{"(c) Us"});
    EXPECT_EQ(file.Values("Generated By").size(), 1u);
    EXPECT_EQ(file.Values("Input channels"), std::vector<std::string>{"2"});
    EXPECT_EQ(file.Values("Input sample rate"), std::vector<std::string>{"44100"});
    EXPECT_EQ(file.Values("Input bits per sample"), std::vector<std::string>{"16"});
    const std::string folder = std::string(GetProgramFolder()) + "\\Drivers\\RealG2\\";
    const std::vector<std::string> paths = {"DT_Plugins=" + folder, "DT_Codecs=" + folder, "DT_EncSDK=" + folder,
                                            "DT_Common=" + folder};
    EXPECT_EQ(file.Values("Access path"), paths);
    EXPECT_EQ(LiveObjects("rmbe3260.dll", "RmbeStandInLiveObjects"), 0);
}

// The records: the rendered sound, stamped with where each buffer ended,
// the last one flagged 2 and the others 0.
TEST_F(CompressedExport, RealAudioRecordsCarryTheSoundTimesAndTheLastFlag) {
    ASSERT_EQ(ExportMixToWav(Path("Mix.wav").c_str()), 1);
    ASSERT_EQ(ExportRm(Path("Mix.rm"), Info("", "", "", 0)), 1);
    const RmbeContents file = ReadRmbe(ReadFileBytes(Path("Mix.rm")));
    ASSERT_GE(file.records.size(), 2u);
    EXPECT_TRUE(file.Pcm() == WavPcm(Path("Mix.wav")));
    for (size_t i = 0; i < file.records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.records[i].bytes.size(), 32768u);
        EXPECT_EQ(file.records[i].timeMs, LastBlockMs(i, 128));
        EXPECT_EQ(file.records[i].flags, i + 1 == file.records.size() ? 2u : 0u);
    }
}

// The preferred buffer size: 1,000 bytes gives three whole blocks; 0 fails
// at once instead of rendering nothing for ever.
TEST_F(CompressedExport, RealAudioBufferFollowsThePreferredSize) {
    {
        TestSwitch size("VELMARO_RMBE_TEST", "buffer=1000");
        ASSERT_EQ(ExportRm(Path("Small.rm"), Info("", "", "", 0)), 1);
    }
    const RmbeContents file = ReadRmbe(ReadFileBytes(Path("Small.rm")));
    ASSERT_FALSE(file.records.empty());
    for (const RmbeRecord& r : file.records) EXPECT_EQ(r.bytes.size(), 768u);
    EXPECT_EQ(file.records[1].timeMs, LastBlockMs(1, 3));
    {
        TestSwitch size("VELMARO_RMBE_TEST", "buffer=0");
        EXPECT_EQ(ExportRm(Path("Zero.rm"), Info("", "", "", 0)), 0);
    }
    EXPECT_FALSE(FileExists(Path("Zero.rm")));
    EXPECT_EQ(LiveObjects("rmbe3260.dll", "RmbeStandInLiveObjects"), 0);
}

// An engine without the RealAudio pin, or failing a step, fails the export
// with no message; the previous file stays and every object is released.
TEST_F(CompressedExport, RealAudioFailuresLeaveTheTarget) {
    const std::string target = Path("Kept.rm");
    ASSERT_EQ(ExportRm(target, Info("Kept", "", "", 0)), 1);
    const std::vector<unsigned char> kept = ReadFileBytes(target);
    const char* cases[] = {"noaudiopin",          "fail=RMACreateRMBuildEngine", "fail=NextPin",
                           "fail=Target setting 9", "fail=QueryFactory",          "fail=SetTextProperty",
                           "fail=Input channels",  "fail=PrepareToEncode",       "fail=CreateInstance",
                           "fail=GetPreferredSize", "fail=SampleSet",            "fail=Encode",
                           "fail=DoneEncoding"};
    for (const char* when : cases) {
        SCOPED_TRACE(when);
        m_boxes.clear();
        {
            TestSwitch failing("VELMARO_RMBE_TEST", when);
            EXPECT_EQ(ExportRm(target, Info("New", "", "", 0)), 0);
        }
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_TRUE(ReadFileBytes(target) == kept);
        EXPECT_EQ(LiveObjects("rmbe3260.dll", "RmbeStandInLiveObjects"), 0);
    }
}

// The engine's search path: four entries naming the same folder, each ended
// by a zero, then the empty entry, in a zeroed block.
TEST(EngineSearchPath, BlockBytes) {
    char block[2048];
    std::memset(block, 'x', sizeof block);
    BuildEngineSearchPath("C:\\V\\Drivers\\RealG2\\", block);
    const char expected[] = "DT_Plugins=C:\\V\\Drivers\\RealG2\\\0DT_Codecs=C:\\V\\Drivers\\RealG2\\\0"
                            "DT_EncSDK=C:\\V\\Drivers\\RealG2\\\0DT_Common=C:\\V\\Drivers\\RealG2\\\0";
    EXPECT_EQ(std::memcmp(block, expected, sizeof expected), 0);
    for (size_t i = sizeof expected; i < sizeof block; ++i) ASSERT_EQ(block[i], 0) << i;

    // A folder too long for four entries never runs past the block.
    const std::string longFolder(700, 'f');
    BuildEngineSearchPath(longFolder.c_str(), block);
    EXPECT_EQ(block[2046], 0);
    EXPECT_EQ(block[2047], 0);
}

}  // namespace

namespace {

// The installation's SWEV preset folder, as the studio's settings name it.
std::string g_swevFolder;

// The demo mix of the installation, loaded into the shell's fresh song and
// exported through both runtimes: both files read back hold the same sound,
// about a minute of it.
class DemoMixExport : public ExportFixture {
protected:
    // The studio's track loading, so that the mix's decks get their tracks,
    // and its effect bank over the installation's SWEV presets, which the
    // mix's recorded effect moves select and switch.
    void SetUp() override {
        ExportFixture::SetUp();
        InstallTrackFileServices();
        const std::string content = DemoPath();
        g_swevFolder = content.substr(0, content.rfind("\\Mixes\\")) + "\\SWEV Effects\\";
        std::snprintf(g_szSwevFolder, sizeof g_szSwevFolder, "%s", g_swevFolder.c_str());
        SetDSPPresetEnvironment({SwevSetting, nullptr, nullptr});
        g_nPhysicalMemoryMB = 64;
        MixerInitRealTimeDSP();
        MixerDSPEnable();
        CreateDSPPresets(1);
        ASSERT_TRUE(g_pDSPPresets);
    }
    void TearDown() override {
        DestroyDSPPresets();
        MixerSetDSPOff();
        MixerDestroyAll();
        SetDSPPresetEnvironment({});
        ExportFixture::TearDown();
        g_SongServices = SongServices();
    }

    static CString SwevSetting(LPCTSTR subkey, LPCTSTR value, LPCTSTR defaultValue) {
        if (CString(subkey) == "SWEV Prompt" && CString(value) == "Directory") return g_swevFolder.c_str();
        return defaultValue;
    }

    // The demo mix by its Windows path (backslashes), as the file dialog
    // names it.
    static std::string DemoPath() {
        std::string path = "Z:" VELMARO_DEMO_MIX;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

    // Plays the mix from its start for about ms milliseconds, block by block
    // as an export renders it (the recorded effect moves included), and
    // stops it there: whatever the decks and effects hold then is left in
    // them.
    void PlayFor(double ms) {
        g_pSynth->SetExporting(TRUE);
        m_song->SetExporting(TRUE);
        m_song->m_modeBits = kModePlayBack;
        m_song->StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0);
        g_pDSPPresets->StartPlayback(0);
        const double msPerBlock = 64000.0 / 44100.0;
        double tick = 0;
        short block[MIXER_BLOCK_SAMPLES];
        for (double at = 0; at < ms && m_song->IsPlaying(); at += msPerBlock) {
            m_song->ProcessTick(static_cast<DWORD>(tick));
            tick += m_song->GetTicksPerMs() * msPerBlock;
            g_pDSPPresets->PlayXY(static_cast<DWORD>(at));
            MixerSynthesizeBlock(block);
        }
        m_song->StopNow();
        m_song->SetExporting(FALSE);
        g_pSynth->SetExporting(FALSE);
    }

    // Opens the demo mix: its tracks are found beside it.
    void LoadDemoMix() {
        const std::string path = DemoPath();
        g_bGraphicsLoaded = TRUE;
        ASSERT_EQ(LoadMixFile(path.c_str()), 1);
        g_bGraphicsLoaded = FALSE;
        for (int deck : {0, 1, 2, 3, 8, 9}) ASSERT_TRUE(m_song->GetDeckTrack(deck)->IsLoaded()) << deck;
    }
};

// The first sample that differs between two renders, or -1 when they are
// the same bytes.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i / 2);
    return a.size() == b.size() ? -1 : static_cast<long>(n / 2);
}

// Every export of the mix is the same sound, whatever the studio did before
// it: the effects (and the presets the recorded pad moves replay over)
// start from where the mix stores them, not from what was played last.
TEST_F(DemoMixExport, EveryExportIsTheSameSound) {
    LoadDemoMix();
    ASSERT_EQ(ExportMixToWav(Path("First.wav").c_str()), 1);
    const std::vector<uint8_t> first = WavPcm(Path("First.wav"));
    ASSERT_GT(first.size(), 176400u * 45);
    const struct {
        const char* name;
        double playedMs;  // the mix played from its start first, then stopped
        int idleBlocks;   // then the studio idles
    } cases[] = {
        {"Again.wav", 0, 0},
        {"AfterTheDubDelay.wav", 38000, 0},  // its echo and low pass still ring
        {"AfterTheTunnel.wav", 26000, 0},    // its reverb rings, the pad has moved its echo
        {"AfterIdling.wav", 26000, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playedMs > 0) PlayFor(c.playedMs);
        short block[MIXER_BLOCK_SAMPLES];
        for (int b = 0; b < c.idleBlocks; ++b) MixerSynthesizeBlock(block);
        ASSERT_EQ(ExportMixToWav(Path(c.name).c_str()), 1);
        EXPECT_EQ(FirstDifference(WavPcm(Path(c.name)), first), -1);
    }
}

TEST_F(DemoMixExport, ExportsThroughBothRuntimes) {
    LoadDemoMix();
    CExportInfo wmaInfo = Info("Demo Mix", "Velmaro", "", 0), rmInfo = Info("Demo Mix", "Velmaro", "", 1);
    ASSERT_EQ(ExportMixToWindowsMedia(Path("Demo.wma").c_str(), &wmaInfo), 1);
    ASSERT_EQ(ExportMixToRealAudio(Path("Demo.rm").c_str(), &rmInfo), 1);
    const AsfContents wma = ReadAsf(ReadFileBytes(Path("Demo.wma")));
    const RmbeContents rm = ReadRmbe(ReadFileBytes(Path("Demo.rm")));
    const std::vector<uint8_t> pcm = wma.Pcm();
    // Two exports of the mix, one through each runtime: the same sound.
    EXPECT_EQ(FirstDifference(pcm, rm.Pcm()), -1);
    EXPECT_GT(pcm.size(), 176400u * 45) << "most of a minute";
    EXPECT_GT(wma.duration, 450000000u);
    size_t loud = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) loud += std::abs((int16_t)(pcm[i] | pcm[i + 1] << 8)) > 1000;
    EXPECT_GT(loud, pcm.size() / 20) << "the mix sounds";
}

}  // namespace
