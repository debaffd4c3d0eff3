// The start-up wiring: every service it connects is set, and each does what
// the lower layer expects of it.
#include <gtest/gtest.h>

#include <vector>

#include "RecordBytes.h"
#include "fxoffline/DSPRenderOps.h"
#include "mfc/Arrays.h"
#include "mixer/EffectChain.h"
#include "mixer/MixerApi.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/SongServices.h"
#include "model/Preferences.h"
#include "model/Sample.h"
#include "model/SampleTables.h"
#include "model/Trk.h"
#include "model/TrkMessages.h"
#include "studio/StudioServices.h"
#ifdef _WIN32
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/MainWindow.h"
#include "mfc/BoxSeam.h"
#include "render/GraphicDD.h"
#include "tests/support/OwnWindows.h"
#include "util/USBController.h"
#endif

namespace {

void DisconnectAll()
{
    g_pfnSetScratchVolume = nullptr;
    g_pfnLoadDefaultScratchSamples = nullptr;
    SetDSPRendererFactory(nullptr);
    SetTrackEffectRenderer(nullptr);
    SetTrackMessageHook(nullptr);
    SetTrackTextSource(nullptr);
    g_SongServices.openSaveTracksProgress = nullptr;
#ifdef _WIN32
    CGraphicDD::s_pfnRefillAudio = nullptr;
#endif
}

TEST(StudioServicesTest, ConnectsEveryService)
{
    DisconnectAll();
    ConnectStudioServices();
    ConnectStudioServices();  // again: the same connections
    ASSERT_NE(g_pfnSetScratchVolume, nullptr);
    EXPECT_EQ(g_pfnLoadDefaultScratchSamples, &LoadDefaultScratchSamples);
    EXPECT_NE(MakeDSPRenderer(), nullptr);
    EXPECT_TRUE(GetTrackEffectRenderer());
#ifdef _WIN32
    EXPECT_EQ(CGraphicDD::s_pfnRefillAudio, &RefillAudioWhileDrawing);
    EXPECT_EQ(GetTrackTextSource(), &StudioTableText);
    EXPECT_TRUE(HasTrackMessageHook());
    EXPECT_TRUE(g_SongServices.openSaveTracksProgress);
#endif

    // The preferences' scratch volume reaches the studio's scratch
    // controller after a load or store, clamped to 0..127.
    CPreferences preferences;
    preferences.m_scratchVolume = 200;
    record_test::Store([&](CArchive& ar) { preferences.Serialize(ar); });
    EXPECT_EQ(g_ScratchController.GetScratchVolume(), 127);
    preferences.m_scratchVolume = 40;
    record_test::Store([&](CArchive& ar) { preferences.Serialize(ar); });
    EXPECT_EQ(g_ScratchController.GetScratchVolume(), 40);
    DisconnectAll();
}

#ifdef _WIN32
// Once connected, the track model's messages take their texts from the
// studio's string table (this program links the model's) and show in the
// studio's information box: over the main window, under the application
// caption, with the controller's messages suspended while it is open.
TEST(StudioServicesTest, TrackMessagesShowInTheStudiosBoxes)
{
    struct Box {
        HWND owner;
        std::string text, caption;
        UINT type;
        int suspended;
    };
    std::vector<Box> boxes;
    const int suspendedBefore = g_USBController.suspended;
    SetMessageBoxHook([&](HWND owner, const char* text, const char* caption, UINT type) {
        boxes.push_back({owner, text, caption, type, g_USBController.suspended});
        return IDOK;
    });
    DisconnectAll();
    ConnectStudioServices();
    EXPECT_EQ(StudioTableText(846), "Trouble opening stereo wav file.");
    EXPECT_EQ(StudioTableText(31999), "");  // not in the table
    ShowTrackMessage(846);
    ShowTrackMessageArg(391, 7);
    ShowTrackText("in hand");
    ClearBoxHooks();
    DisconnectAll();

    ASSERT_EQ(boxes.size(), 3u);
    const char* const texts[] = {"Trouble opening stereo wav file.", "Trouble filling Mixer. 7", "in hand"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, texts[i]);
        EXPECT_EQ(boxes[i].caption, g_szAppCaption);
        EXPECT_EQ(boxes[i].owner, g_hMainWnd);
        EXPECT_EQ(boxes[i].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(boxes[i].suspended, suspendedBefore + 1);
    }
    EXPECT_EQ(g_USBController.suspended, suspendedBefore);
}

// The blit-time top-up pumps the output only while the performance switch
// is on: a short note finishes only when the output is filled.
TEST(StudioServicesTest, BlitTimeTopUpFollowsThePumpWhileDrawingSwitch)
{
    CVGlobal pool;
    ASSERT_TRUE(pool.ReserveMemoryPool(1 << 20));
    CVGlobal* previousPool = g_pCurrentPool;
    g_pCurrentPool = &pool;
    BuildSampleTables();
    ConnectStudioServices();
    HWND window = CreateWindowExA(0, "STATIC", "studio tests", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    CSynth synth;
    synth.SetOutputWindow(window);
    CSynth* previousSynth = g_pSynth;
    g_pSynth = &synth;
    synth.ReopenMixer();
    ASSERT_EQ(MixerError(), MIXER_OK);
    MixerDSPDisable();
    ASSERT_EQ(synth.OpenSoundCard(), 1);

    CObArray samples;
    CSample* sample = new CSample;
    std::vector<SHORT> pcm(441, 4000);
    ASSERT_TRUE(sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100));
    sample->SetKeyRange(60, 60);
    samples.Add(sample);
    synth.MapSamples(samples);

    const auto drawFor = [](int blits) {
        for (int i = 0; i < blits; ++i) {
            CGraphicDD::s_pfnRefillAudio();
            Sleep(5);
        }
    };
    g_PerformanceSwitches.pumpWhileDrawing = 0;
    synth.NoteOn(0, 60, 1.0, 1.0, 0, 0);
    drawFor(40);
    EXPECT_EQ(synth.ActiveVoices(), 1);
    g_PerformanceSwitches.pumpWhileDrawing = 1;
    drawFor(40);
    EXPECT_EQ(synth.ActiveVoices(), 0);

    synth.CloseSoundCard();
    synth.ForgetSamples(samples);
    delete sample;
    MixerClose();
    g_PerformanceSwitches = PerformanceSwitches();
    g_pSynth = previousSynth;
    g_pCurrentPool = previousPool;
    DestroyWindow(window);
    DisconnectAll();
}

// The song copies its tracks under the shell's own dialog: the bar and the
// file line show what the copier says, Cancel, the close box or a window
// that went away all read as closed, and the dialog goes with the view.
TEST(StudioServicesTest, TracksCopyUnderTheSaveTracksDialog)
{
    DisconnectAll();
    ConnectStudioServices();
    const auto text = [](HWND window) {
        char buffer[256] = "";
        GetWindowTextA(window, buffer, sizeof buffer);
        return std::string(buffer);
    };
    const auto open = [&] {
        std::unique_ptr<SaveTracksProgressView> view = g_SongServices.openSaveTracksProgress();
        HWND dialog = testsupport::FindOwnWindow("Save Tracks with Mix File");
        EXPECT_NE(view, nullptr);
        EXPECT_NE(dialog, nullptr);
        return std::make_pair(std::move(view), dialog);
    };

    auto [view, dialog] = open();
    ASSERT_TRUE(view && dialog);
    EXPECT_TRUE(view->IsShown());
    view->SetPosition(42);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1036, PBM_GETPOS, 0, 0), 42);
    view->ShowFileName("deck0.trk");
    EXPECT_EQ(text(GetDlgItem(dialog, 1428)), "deck0.trk");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(view->IsShown());
    EXPECT_TRUE(IsWindow(dialog)) << "Cancel only hides it";
    view.reset();
    EXPECT_FALSE(IsWindow(dialog)) << "closed with the view";

    const struct {
        const char* how;
        void (*close)(HWND);
    } closings[] = {
        {"close box", [](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); }},
        {"destroyed", [](HWND d) { DestroyWindow(d); }},
    };
    for (const auto& c : closings) {
        auto [next, window] = open();
        ASSERT_TRUE(next && window) << c.how;
        c.close(window);
        EXPECT_FALSE(next->IsShown()) << c.how;
        next->SetPosition(50);  // a step after the close does no harm
        next.reset();
        EXPECT_FALSE(IsWindow(window)) << c.how;
    }
    DisconnectAll();
}

// The bar and the file line pump the thread's messages while the decks are
// copied: the studio's window takes no input meanwhile (a click there could
// change or free a deck in the middle of its copy), and takes it again when
// the dialog goes. A window that was disabled before stays so; an owner that
// went away closes the dialog with it.
TEST(StudioServicesTest, TheStudioTakesNoInputWhileTracksAreCopied)
{
    DisconnectAll();
    ConnectStudioServices();
    const HWND previousMain = g_hMainWnd;
    const auto makeOwner = [] {
        return CreateWindowExA(0, "STATIC", "studio", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    g_hMainWnd = makeOwner();
    ASSERT_NE(g_hMainWnd, nullptr);

    std::unique_ptr<SaveTracksProgressView> view = g_SongServices.openSaveTracksProgress();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(IsWindowEnabled(g_hMainWnd)) << "no input while the copy runs";
    view->SetPosition(50);
    EXPECT_FALSE(IsWindowEnabled(g_hMainWnd));
    view.reset();
    EXPECT_TRUE(IsWindowEnabled(g_hMainWnd)) << "input again once the dialog is gone";

    EnableWindow(g_hMainWnd, FALSE);  // under another box already
    view = g_SongServices.openSaveTracksProgress();
    ASSERT_NE(view, nullptr);
    view.reset();
    EXPECT_FALSE(IsWindowEnabled(g_hMainWnd)) << "the other box still owns it";
    EnableWindow(g_hMainWnd, TRUE);

    view = g_SongServices.openSaveTracksProgress();
    ASSERT_NE(view, nullptr);
    DestroyWindow(g_hMainWnd);
    EXPECT_FALSE(view->IsShown()) << "the dialog went with its owner";
    view->ShowFileName("deck1.trk");
    view.reset();

    g_hMainWnd = previousMain;
    DisconnectAll();
}
#endif

}  // namespace
