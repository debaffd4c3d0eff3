// The options sheet and the options dialogs in real windows: a helper
// thread waits for each window, keeps its picture and works its controls
// while the studio's thread runs it modally.
#include "app/AudioOutput.h"
#include "app/ClassicOptions.h"
#include "app/MainWindow.h"
#include "app/OptionsResources.h"
#include "app/OptionsSheet.h"
#include "app/ShellDocuments.h"
#include "app/SoundCardSettings.h"
#include "app/StudioGlobals.h"
#include "mixer/MixerApi.h"
#include "model/Performance.h"
#include "model/PerformanceSwitches.h"
#include "mixer/VGlobal.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "tests/app/FakeDirectSound.h"
#include "tests/app/OptionsFixture.h"
#include "tests/app/WindowPicture.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr char kCaption[] = "Velmaro Options Test";
// ShowOptions titles the sheet with the program's caption and the word Options, so this must stay
// kCaption with that suffix or WithWindow never finds the sheet.
constexpr char kSheetCaption[] = "Velmaro Options Test Options";

// Carries the search through the one LPARAM that EnumWindows passes on; the callback is a plain
// function pointer and can capture nothing.
struct CaptionSearch {
    const char* caption;
    HWND found;
};

// A top-level window of this process by its caption, read without a
// message (the studio's thread may be busy with the window).
HWND FindOwnWindow(const char* caption) {
    CaptionSearch search{caption, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = (CaptionSearch*)data;
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            WCHAR text[200] = L"";
            char narrow[200] = "";
            if (process != GetCurrentProcessId() || !InternalGetWindowText(window, text, 200)) return TRUE;
            WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
            // Hidden windows are passed over, because a dialog has its caption before it is shown
            // and its controls may not be ready.
            if (std::strcmp(narrow, s->caption) != 0 || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        (LPARAM)&search);
    return search.found;
}

// Waits up to five seconds for a visible top-level window of this caption.
HWND WaitForWindow(const char* caption) {
    for (int i = 0; i < 500; ++i) {
        if (HWND window = FindOwnWindow(caption)) return window;
        Sleep(10);
    }
    return nullptr;
}

// Runs script on a helper thread against the window of caption while run()
// runs on this thread; a window that never shows is a failure.
void WithWindow(const char* caption, const std::function<void(HWND)>& script, const std::function<void()>& run) {
    // Written by the helper thread and read here only after join, which orders the two, so no lock
    // is needed.
    bool found = false;
    std::thread helper([&] {
        HWND window = WaitForWindow(caption);
        found = window != nullptr;
        if (window) {
            // A window can be visible before its thread has finished filling it; the pause lets it
            // settle. The script then has to close the window, because run() is modal and does not
            // return otherwise.
            Sleep(100);
            script(window);
            return;
        }
        // Whatever the studio's thread opened instead is closed, so the test ends.
        EnumWindows(
            [](HWND other, LPARAM) -> BOOL {
                DWORD process = 0;
                GetWindowThreadProcessId(other, &process);
                // IDCANCEL ends the dialog that run() is waiting in, so a missing window gives a
                // failed expectation below instead of a test that hangs.
                if (process == GetCurrentProcessId() && IsWindowVisible(other))
                    PostMessageA(other, WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            },
            0);
    });
    run();
    helper.join();
    EXPECT_TRUE(found) << caption;
}

// Asks for the page's window first and turns that into an index. Both messages are sent from the
// helper thread and answered by the sheet's thread, so each call waits until that thread handles
// messages.
int ActivePage(HWND sheet) {
    return (int)SendMessageA(sheet, PSM_HWNDTOINDEX, (WPARAM)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
}

void ShowPage(HWND sheet, int index) {
    // A page that refuses its fields keeps the sheet where it is, so a script that depends on the
    // move has to check ActivePage afterwards.
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    Sleep(150);
}

HWND CurrentPage(HWND sheet) { return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }

// Posted: the sheet's modal loop looks whether it ended only after a
// posted message.
void Press(HWND sheet, int button) {
    PostMessageA(sheet, PSM_PRESSBUTTON, button, 0);
    // PostMessage returns at once; the pause gives the sheet time to act before the caller looks
    // at the result.
    Sleep(200);
}

class OptionsWindows : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        std::snprintf(g_szAppCaption, sizeof g_szAppCaption, "%s", kCaption);
        // The last page is a global that outlives the sheet, so without this a test would open on
        // the page an earlier one left.
        g_nLastOptionsPage = 0;
    }
    void TearDown() override {
        // Takes back the fake that a test may have installed, so that later tests do not create
        // DirectSound through it.
        SetDirectSoundCreate(nullptr);
        OptionsFixture::TearDown();
    }
};

// The names stand in the sheet's page order, which the other tests use as plain indexes: 3 is
// Recording, 6 is Sound Card. Cancelling still records the page, so leaving on page 2 makes the
// next sheet open on 2.
TEST_F(OptionsWindows, SheetOpensOnApplicationsThenOnTheLastPageUsed) {
    const char* names[] = {"Applications", "Scratching", "Directories", "Recording", "Audio", "Display", "Sound Card"};
    int firstPage = -1;
    WithWindow(
        kSheetCaption,
        [&](HWND sheet) {
            firstPage = ActivePage(sheet);
            for (int i = 0; i < 7; ++i) {
                ShowPage(sheet, i);
                EXPECT_EQ(ActivePage(sheet), i);
                KeepWindowPicture(sheet, std::string("options_page_") + std::to_string(i) + "_" + names[i] + ".png");
            }
            ShowPage(sheet, 2);
            Press(sheet, PSBTN_CANCEL);
        },
        [] { ShowOptions(); });
    EXPECT_EQ(firstPage, 0);
    int reopened = -1;
    WithWindow(
        kSheetCaption,
        [&](HWND sheet) {
            reopened = ActivePage(sheet);
            Press(sheet, PSBTN_CANCEL);
        },
        [] { ShowOptions(); });
    EXPECT_EQ(reopened, 2);
}

// Two pages are given values of the test's own, then the button is pressed with Sound Card in
// front. Its 99 must turn into the factory maximum, while Recording's 777 must still be there when
// that page is shown again.
TEST_F(OptionsWindows, FactoryDefaultsTouchesOnlyTheActivePageAndSitsByTheTabs) {
    std::string soundCardMax, recordingPre;
    RECT button = {}, tab = {}, apply = {};
    WithWindow(
        kSheetCaption,
        [&](HWND sheet) {
            ShowPage(sheet, 3);  // Recording
            SetDlgItemTextA(CurrentPage(sheet), IDC_SILENCE_PRE, "777");
            ShowPage(sheet, 6);  // Sound Card
            HWND page = CurrentPage(sheet);
            SetDlgItemTextA(page, IDC_PAGE_MAX_LATENCY, "99");
            HWND factory = GetDlgItem(sheet, IDC_FACTORY_DEFAULTS_BUTTON);
            GetWindowRect(factory, &button);
            GetWindowRect(GetDlgItem(sheet, CPropertySheet::kApplyButton), &apply);
            GetWindowRect(FindWindowExA(sheet, nullptr, "SysTabControl32", nullptr), &tab);
            SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDC_FACTORY_DEFAULTS_BUTTON, BN_CLICKED), (LPARAM)factory);
            Sleep(100);
            KeepWindowPicture(sheet, "options_sound_card_factory_defaults.png");
            char text[32] = "";
            GetDlgItemTextA(page, IDC_PAGE_MAX_LATENCY, text, sizeof text);
            soundCardMax = text;
            ShowPage(sheet, 3);
            GetDlgItemTextA(CurrentPage(sheet), IDC_SILENCE_PRE, text, sizeof text);
            recordingPre = text;
            Press(sheet, PSBTN_CANCEL);
        },
        [] { ShowOptions(); });
    // Computed from the current output type and emulation state, because the factory maximum
    // depends on them and may differ from one machine to another.
    const LatencyTriple factory = FactoryLatency(GetMixerType(), DirectSoundIsEmulated(), false);
    EXPECT_EQ(soundCardMax, std::to_string(factory.maximum));
    EXPECT_EQ(recordingPre, "777");
    EXPECT_EQ(button.left, tab.left);
    EXPECT_EQ(button.top, apply.top);
    const int width = apply.right - apply.left;
    // Whole-number arithmetic: an Apply button 75 wide gives 75 + 150 / 3 = 125.
    EXPECT_EQ(button.right - button.left, width + 2 * width / 3);
}

TEST_F(OptionsWindows, ApplySavesBothSettingsFiles) {
    bool applyEnabledAfterEdit = false;
    WithWindow(
        kSheetCaption,
        [&](HWND sheet) {
            ShowPage(sheet, 3);
            SetDlgItemTextA(CurrentPage(sheet), IDC_SILENCE_POST, "300");
            Sleep(50);
            applyEnabledAfterEdit = IsWindowEnabled(GetDlgItem(sheet, CPropertySheet::kApplyButton)) != FALSE;
            Press(sheet, PSBTN_APPLYNOW);
            Press(sheet, PSBTN_CANCEL);
        },
        [] { ShowOptions(); });
    EXPECT_TRUE(applyEnabledAfterEdit);
    EXPECT_TRUE(DriversFileExists("Default.pfm"));
    EXPECT_NE(GetFileAttributesA(g_szPrefsPath), INVALID_FILE_ATTRIBUTES);
    EXPECT_DOUBLE_EQ(g_pPerformance->m_silencePostTime, 0.3);
}

TEST_F(OptionsWindows, SoundCardRefusesDirectSoundWithoutACertifiedDriver) {
    // The fake makes creating DirectSound fail with DSERR_NODRIVER and hands out no object, so OK
    // is refused on this page and the sheet must stay up.
    fakeds::Setup setup;
    setup.createResult = DSERR_NODRIVER;
    setup.makeObject = false;
    fakeds::Use(setup);
    SetDirectSoundCreate(&fakeds::Create);
    g_PerformanceSwitches.outputType = MIXER_TYPE_DIRECTSOUND;
    // Differs from the 40 typed below, so that a store by the refused page would show.
    g_PerformanceSwitches.maxVoices = 48;
    bool stillOpen = false;
    WithWindow(
        kSheetCaption,
        [&](HWND sheet) {
            ShowPage(sheet, 6);
            HWND page = CurrentPage(sheet);
            CheckRadioButton(page, IDC_DIRECTSOUND, IDC_ASIO, IDC_DIRECTSOUND);
            SetDlgItemTextA(page, IDC_PAGE_MAX_VOICES, "40");
            Press(sheet, PSBTN_OK);
            stillOpen = IsWindow(sheet) && IsWindowVisible(sheet);
            Press(sheet, PSBTN_CANCEL);
        },
        [] { ShowOptions(); });
    EXPECT_TRUE(stillOpen);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_NE(m_boxes.back().find("Sound Card Driver"), std::string::npos) << m_boxes.back();
    // Pages applied before it keep what they stored; its own values are not stored.
    EXPECT_NE(g_PerformanceSwitches.maxVoices, 40);
}

// The dialog corrects where the page refuses: 10, 5, 80 are stored as 5, 5, 64 and 0 voices as 1.
// The silence time is set by the Recording page, not here, and must come through the dialog's save
// unchanged.
TEST_F(OptionsWindows, SoundCardSettingsDialogCorrectsAndSaves) {
    g_PerformanceSwitches.outputType = MIXER_TYPE_WAVEOUT;
    g_pPerformance->m_silencePreTime = 0.125;
    WithWindow(
        "Sound Card Settings",
        [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_DLG_MIN_LATENCY, "10");
            SetDlgItemTextA(dialog, IDC_DLG_NORMAL_LATENCY, "5");
            SetDlgItemTextA(dialog, IDC_DLG_MAX_LATENCY, "80");
            SetDlgItemTextA(dialog, IDC_DLG_MAX_VOICES, "0");
            KeepWindowPicture(dialog, "sound_card_settings.png");
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        },
        [] { DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SOUND_CARD_SETTINGS), nullptr,
                             &SoundCardSettingsDlgProc, 0); });
    EXPECT_EQ(g_PerformanceSwitches.fillMax, 64);
    EXPECT_EQ(g_PerformanceSwitches.fillNormal, 5);
    EXPECT_EQ(g_PerformanceSwitches.fillMin, 5);
    EXPECT_EQ(g_PerformanceSwitches.maxVoices, 1);
    EXPECT_EQ(g_pPerformance->m_fillMax, 64);
    EXPECT_DOUBLE_EQ(g_pPerformance->m_silencePreTime, 0.125);
    EXPECT_TRUE(DriversFileExists("Default.pfm"));
}

// The launch buttons close the dialog with a result code, and RunClassicFollowUp then starts the
// program, after the modal loop has ended. Neither program exists, so the follow-up must report
// the full path that was typed.
TEST_F(OptionsWindows, ClassicLaunchersReportAMissingProgram) {
    const struct {
        int button;
        INT_PTR result;
        const char* expected;
    } cases[] = {
        {1417, kRunCdPlayer, "Could not launch the following application:\n\nC:\\no\\such\\player.exe"},
        {1418, kRunSoundEditor, "Could not launch the following application:\n\nC:\\no\\such\\editor.exe"},
    };
    // Entry 17 is the folder the dialog lists when it opens, so it is pointed at one that exists.
    g_pPreferences->m_folders[17] = (m_dir).c_str();
    for (const auto& c : cases) {
        INT_PTR result = 0;
        WithWindow(
            "Korvel Studio Options",
            [&](HWND dialog) {
                SetDlgItemTextA(dialog, 1351, "C:\\no\\such\\player.exe");
                SetDlgItemTextA(dialog, 1352, "C:\\no\\such\\editor.exe");
                if (c.button == 1417) KeepWindowPicture(dialog, "classic_options.png");
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
            },
            [&] { result = RunClassicOptionsDialog(); });
        EXPECT_EQ(result, c.result);
        m_boxes.clear();
        RunClassicFollowUp(result);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], c.expected);
    }
    // A path typed in the dialog is kept although a launch button, not OK, closed it.
    EXPECT_STREQ(g_pPreferences->m_cdPlayer, "C:\\no\\such\\player.exe");
}

TEST_F(OptionsWindows, ClassicOkAgainstSaveAsMyDefaults) {
    g_pPreferences->m_folders[17] = m_dir.c_str();
    // Ticks "Real Time Pitch Changes", flips "Help Bubbles", then presses closer.
    const auto run = [](int closer) {
        // Cleared before each run, so that the click on 1419 ticks the box and does not untick it.
        g_bRealTimePitchChanges = 0;
        WithWindow(
            "Korvel Studio Options",
            [&](HWND dialog) {
                SendMessageA(GetDlgItem(dialog, 1419), BM_CLICK, 0, 0);
                // BM_CLICK toggles, so the two runs flip this box twice: m_showTips goes from 1 to
                // 0 and back to 1.
                SendMessageA(GetDlgItem(dialog, 1159), BM_CLICK, 0, 0);
                SendMessageA(dialog, WM_COMMAND, closer, 0);
            },
            [] { RunClassicOptionsDialog(); });
    };
    run(IDOK);
    EXPECT_EQ(g_bRealTimePitchChanges, 1);
    EXPECT_EQ(g_pPreferences->m_showTips, 0);
    EXPECT_FALSE(DriversFileExists("Default.pfm"));
    EXPECT_EQ(GetFileAttributesA(g_szPrefsPath), INVALID_FILE_ATTRIBUTES);

    run(1118);  // Save As My Defaults: files written, the engine flags not read
    EXPECT_EQ(g_bRealTimePitchChanges, 0);
    EXPECT_EQ(g_pPreferences->m_showTips, 1);
    EXPECT_TRUE(DriversFileExists("Default.pfm"));
    EXPECT_NE(GetFileAttributesA(g_szPrefsPath), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

namespace {

// A song whose preferences copy the classic dialog's Cancel restores from.
class ClassicWithSong : public OptionsWindows {
protected:
    // The settings objects come from the current pool too: the pool is made
    // before them and given back after them.
    void SetUp() override {
        m_previousPool = g_pCurrentPool;
        g_MainPool.FreeMemoryPool();
        ASSERT_TRUE(g_MainPool.ReserveMemoryPool(4 << 20));
        g_pCurrentPool = &g_MainPool;
        OptionsWindows::SetUp();
        m_song = new CSong;
        g_pSong = m_song;
    }
    void TearDown() override {
        // The song is taken out of g_pSong before it is deleted. The old pool comes back last,
        // since the base TearDown still deletes the settings objects made while g_MainPool was
        // current.
        g_pSong = nullptr;
        delete m_song;
        OptionsWindows::TearDown();
        g_pCurrentPool = m_previousPool;
    }
    CSong* m_song = nullptr;
    CVGlobal* m_previousPool = nullptr;
};

TEST_F(ClassicWithSong, CancelAfterFactoryDefaultsRestoresOnlyTheFolders) {
    g_pPreferences->m_folders[17] = m_dir.c_str();
    g_pPreferences->m_folders[4] = "E:\\Deck Four\\";
    g_pPreferences->m_showTips = 0;
    g_pPreferences->m_volumeControl = "Mine.exe";
    // Copied after the edits above, because the folders that Cancel brings back are those in the
    // song's copy: entries 4 and 17 must return to these values, while the tips and the volume
    // control keep the factory ones.
    m_song->m_prefs.CopyFrom(*g_pPreferences);
    WithWindow(
        "Korvel Studio Options",
        [&](HWND dialog) {
            // Posted: the prompt below runs inside the click.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1117, BN_CLICKED), 0);
            // The factory Mixes folder does not exist here: the prompt names it.
            if (HWND prompt = WaitForWindow("Missing Default Directory")) {
                KeepWindowPicture(prompt, "missing_default_directory.png");
                PostMessageA(prompt, WM_COMMAND, IDOK, 0);
            }
            // Lets the prompt close and the button's handler finish before Cancel is posted to the
            // dialog.
            Sleep(200);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        },
        [] { RunClassicOptionsDialog(); });
    EXPECT_STREQ(g_pPreferences->m_folders[4], "E:\\Deck Four\\");
    EXPECT_STREQ(g_pPreferences->m_folders[17], m_dir.c_str());
    // The other factory values stay.
    EXPECT_EQ(g_pPreferences->m_showTips, 1);
    EXPECT_STREQ(g_pPreferences->m_volumeControl, "Sndvol32.exe");
}

TEST_F(OptionsWindows, ClassicUpFromADriveRootIsRefused) {
    g_pPreferences->m_folders[17] = "C:\\";
    std::string shown;
    WithWindow(
        "Korvel Studio Options",
        [&](HWND dialog) {
            // A drive root lists no parent entry; the entry is put there as
            // a listing of another system would show it.
            HWND list = GetDlgItem(dialog, 1041);
            // A start index of -1 searches the list from its beginning; LB_ERR means that no such
            // entry was found, and only then is one added.
            LRESULT up = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"[..]");
            if (up == LB_ERR) up = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)"[..]");
            SendMessageA(list, LB_SETCURSEL, up, 0);
            // LB_SETCURSEL sends no notification, so the double click is sent by hand in the form
            // the list would use to its dialog.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1041, LBN_DBLCLK), (LPARAM)list);
            char text[MAX_PATH] = "";
            GetDlgItemTextA(dialog, 1043, text, sizeof text);
            shown = text;
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        },
        [] { RunClassicOptionsDialog(); });
    EXPECT_EQ(shown, "C:\\");
    EXPECT_STREQ(g_pPreferences->m_folders[17], "C:\\");
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "Can't change drives this way.");
}

}  // namespace

namespace {

// A folder kept without its closing backslash (as the factory preferences
// and the folder picker give it) is still a folder: a subfolder opens in it.
TEST_F(OptionsWindows, ClassicSubfolderOfAFolderWithoutClosingBackslash) {
    const std::string mixes = m_dir + "Mixes";
    CreateDirectoryA(mixes.c_str(), nullptr);
    CreateDirectoryA((mixes + "\\Sub").c_str(), nullptr);
    g_pPreferences->m_folders[17] = mixes.c_str();
    std::string shown;
    WithWindow(
        "Korvel Studio Options",
        [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, 1041);
            const LRESULT sub = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"[Sub]");
            SendMessageA(list, LB_SETCURSEL, sub, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1041, LBN_DBLCLK), (LPARAM)list);
            char text[MAX_PATH] = "";
            GetDlgItemTextA(dialog, 1043, text, sizeof text);
            shown = text;
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        },
        [] { RunClassicOptionsDialog(); });
    EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0]);
    EXPECT_STREQ(g_pPreferences->m_folders[17], (mixes + "\\Sub\\").c_str());
    EXPECT_NE(shown.find("Sub"), std::string::npos) << shown;
}

// The sheet as a caller of the class library runs it: its own object, its
// result read, run again.
class SheetUse : public OptionsWindows {};

// The same object is run twice. OK without an edit returns IDOK, and Cancel after Apply returns
// IDCANCEL although values were stored, so the result tells how the sheet was closed and not
// whether anything was saved.
TEST_F(SheetUse, ResultNamesTheButtonThatClosedTheSheetAndTheSheetRunsAgain) {
    COptionsTabbedDialog sheet(kSheetCaption, nullptr);
    INT_PTR okUnchanged = 0, cancelAfterApply = 0;
    WithWindow(kSheetCaption, [&](HWND window) { Press(window, PSBTN_OK); },
               [&] { okUnchanged = sheet.DoModal(); });
    WithWindow(
        kSheetCaption,
        [&](HWND window) {
            ShowPage(window, 3);
            SetDlgItemTextA(CurrentPage(window), IDC_SILENCE_POST, "300");
            Press(window, PSBTN_APPLYNOW);
            Press(window, PSBTN_CANCEL);
        },
        [&] { cancelAfterApply = sheet.DoModal(); });
    EXPECT_EQ(okUnchanged, IDOK);
    EXPECT_EQ(cancelAfterApply, IDCANCEL);
    // What Apply saved stays saved.
    EXPECT_DOUBLE_EQ(g_pPerformance->m_silencePostTime, 0.3);
}

// OK with -91 in the gain target, just below the lowest accepted -90, must neither close the sheet
// nor leave the Recording page, and the level stays at -40 with no file written.
TEST_F(SheetUse, RefusedFieldKeepsThePageInFrontAndStoresNothing) {
    g_pPerformance->m_gainTargetLevel = -40;
    bool stillOpen = false;
    int activeAfterOk = -1;
    WithWindow(
        kSheetCaption,
        [&](HWND sheet) {
            ShowPage(sheet, 3);
            SetDlgItemTextA(CurrentPage(sheet), IDC_GAIN_TARGET, "-91");
            Press(sheet, PSBTN_OK);
            stillOpen = IsWindow(sheet) && IsWindowVisible(sheet);
            activeAfterOk = ActivePage(sheet);
            // Another page cannot be reached either.
            ShowPage(sheet, 0);
            // Overwrites the recorded index only if the sheet did move away, so the single check
            // for 3 below covers both the OK and the attempt to change pages.
            if (ActivePage(sheet) != 3) activeAfterOk = ActivePage(sheet);
            Press(sheet, PSBTN_CANCEL);
        },
        [] { ShowOptions(); });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(activeAfterOk, 3);
    EXPECT_DOUBLE_EQ(g_pPerformance->m_gainTargetLevel, -40);
    EXPECT_FALSE(DriversFileExists("Default.pfm"));
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes[0], "Please enter an integer between -90 and 0.");
}

// OK is pressed on the page the sheet opens with, so the others never get a window. Applying them
// too could replace values the user never looked at, here the scratch settings file and the output
// device.
TEST_F(SheetUse, PagesNeverShownAreNotApplied) {
    g_pPreferences->m_scratchSettingsFile = "Mine.scratch";
    // The Sound Card page would store its list's selection (none here).
    g_pPerformance->m_outputDevice = 3;
    g_PerformanceSwitches.outputDevice = 3;
    WithWindow(kSheetCaption, [&](HWND sheet) { Press(sheet, PSBTN_OK); }, [] { ShowOptions(); });
    EXPECT_STREQ(g_pPreferences->m_scratchSettingsFile, "Mine.scratch");
    EXPECT_EQ(g_PerformanceSwitches.outputDevice, 3);
}

}  // namespace
