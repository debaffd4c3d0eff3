// The Export Mix command: the names it proposes and dispatches on, the WAV
// estimate, its refusals, and the choice dialog on the test display.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/ExportChoiceDialog.h"
#include "app/ExportMix.h"
#include "app/ExportSaveDialog.h"
#include "util/Registry.h"
#include "app/FileDialogs.h"
#include "mfc/BoxSeam.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "tests/app/ExportFixture.h"
#include "tests/app/FakeRooms.h"
#include "tests/app/WindowPicture.h"

namespace {

class ExportMixCommand : public ExportFixture {
protected:
    void TearDown() override
    {
        SetFileDialogHook({});
        SetDialogDriver({});
        g_nLastExportChoice = 0;
        ExportFixture::TearDown();
    }
    // The choice dialog confirmed as it opens, the save dialog answered with path.
    void AnswerDialogs(const std::string& path)
    {
        SetDialogHook([](UINT, CDialog&) { return static_cast<INT_PTR>(IDOK); });
        SetFileDialogHook([path](const FileDialogRequest&, FileDialogChoice& choice) {
            choice.path = path.c_str();
            return 1;
        });
    }
};

TEST(ExportNames, TheExtensionChoosesTheTypeWhateverItsCase)
{
    const struct {
        const char* path;
        ExportType type;
    } cases[] = {{"C:\\Mixes\\Night.wav", ExportType::Wav},     {"C:\\Mixes\\Night.WAV", ExportType::Wav},
                 {"Night.rm", ExportType::RealAudio},           {"Night.wma", ExportType::WindowsMedia},
                 {"Night.Trk", ExportType::Track},              {"Night.sf2", ExportType::SoundFont},
                 {"Night.mp3", ExportType::None},               {"C:\\My.Mixes\\Night", ExportType::None},
                 {"Night", ExportType::None}};
    for (const auto& c : cases) EXPECT_EQ(ExportTypeOfPath(c.path), c.type) << c.path;
}

TEST(ExportNames, TheProposedNameDropsWhatFollowsTheTitlesLastDot)
{
    EXPECT_STREQ(ProposedExportName("Night.Mix").GetString(), "Night.");
    EXPECT_STREQ(ProposedExportName("Night").GetString(), "Night");
    EXPECT_STREQ(ProposedExportName("A.B.C").GetString(), "A.B.");
    // A title read from a mix file names no folder of its own choosing.
    EXPECT_STREQ(ProposedExportName("..\\..\\Windows\\Night.Mix").GetString(), ".._.._Windows_Night.");
    EXPECT_STREQ(ProposedExportName("C:/a:b*c?\"<d>|e").GetString(), "C__a_b_c___d__e");
}

// The estimate: seconds = bytes / 367001 and megabytes from whole
// kilobytes, each at least 1; a French sentence naming the seconds first
// gets them first.
TEST(ExportNames, TheWavEstimateFillsTheSentenceInItsOrder)
{
    EXPECT_STREQ(WavEstimateText(3 * 367001, "").GetString(),
                 "This file will be about 1.0 Meg. and will take up to 3 seconds to save.");
    EXPECT_STREQ(WavEstimateText(0, "").GetString(),
                 "This file will be about 0.0 Meg. and will take up to 1 seconds to save.");
    EXPECT_STREQ(WavEstimateText(10 * 1048576, "_fra", "%d secondes, %1.1f Mo").GetString(), "28 secondes, 10.0 Mo");
    // Letters of the words before the first value do not decide its order.
    EXPECT_STREQ(WavEstimateText(10 * 1048576, "_fra", "Ce fichier prendra %d secondes et fera %1.1f Mo.").GetString(),
                 "Ce fichier prendra 28 secondes et fera 10.0 Mo.");
    EXPECT_STREQ(WavEstimateText(10 * 1048576, "_fra", "Ce fichier de 100%% fera %1.1f Mo en %d s.").GetString(),
                 "Ce fichier de 100% fera 10.0 Mo en 28 s.");
    EXPECT_STREQ(WavEstimateText(10 * 1048576, "_fra").GetString(),
                 "This file will be about 10.0 Meg. and will take up to 28 seconds to save.");
}

// Without a loaded deck or without a recorded performance there is nothing
// to export: message 52 and no save dialog.
TEST_F(ExportMixCommand, NothingToExportShowsMessage52)
{
    bool asked = false;
    SetDialogHook([](UINT, CDialog&) { return static_cast<INT_PTR>(IDOK); });
    SetFileDialogHook([&](const FileDialogRequest&, FileDialogChoice&) {
        asked = true;
        return 0;
    });
    const std::string message = "Sorry, cannot Export.\nYou need to first record a performance,  and then Export.";
    EXPECT_EQ(ExportMix(), 0);
    ASSERT_EQ(m_boxes.size(), 1u) << "no loaded deck";
    EXPECT_EQ(m_boxes[0], message);
    RecordDeckPerformance(DeckPlaying, 2000);
    m_song->GetSession(0).Clear();
    EXPECT_EQ(ExportMix(), 0);
    ASSERT_EQ(m_boxes.size(), 2u) << "no performance";
    EXPECT_EQ(m_boxes[1], message);
    EXPECT_FALSE(asked);
}

// The chosen name's extension picks the exporter: WAV files are written
// (whatever the case of the extension), so are the compressed formats
// through their runtimes, ".sf2" goes back to the Control Room, a Track file is
// written and the mix reloaded, and any other name is refused with a word.
TEST_F(ExportMixCommand, TheChosenExtensionPicksTheExporter)
{
    RecordDeckPerformance(DeckPlaying, 2000);
    m_song->m_mixPath = Path("Night.mix").c_str();
    const struct {
        const char* name;
        int result;
        bool written;
        const char* box;
    } cases[] = {{"a.wav", 1, true, nullptr},
                 {"b.WAV", 1, true, nullptr},
                 {"c.rm", 1, true, nullptr},
                 {"d.wma", 1, true, nullptr},
                 {"e.sf2", 1, false, nullptr},
                 {"g.mp3", 0, false, "Nothing was exported: the name must end in .wav, .rm, .wma or .trk."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t boxes = m_boxes.size();
        AnswerDialogs(Path(c.name));
        EXPECT_EQ(ExportMix(), c.result);
        EXPECT_EQ(FileExists(Path(c.name)), c.written);
        if (c.box) {
            ASSERT_EQ(m_boxes.size(), boxes + 1);
            EXPECT_EQ(m_boxes.back(), c.box);
        } else {
            EXPECT_EQ(m_boxes.size(), boxes);
        }
    }
    EXPECT_EQ(g_pSongUI->m_room, kRoomControlRoom);
    // The Track file (the mix it reloads was never written here: the
    // loader's complaint is not this command's).
    AnswerDialogs(Path("f.trk"));
    EXPECT_EQ(ExportMix(), 1);
    EXPECT_TRUE(FileExists(Path("f.trk")));
}

// The upload choice: the wizard is not installed beside the test, so the
// command says so; the next Export Mix opens with the upload choice.
TEST_F(ExportMixCommand, TheUploadChoiceIsRememberedAndAMissingWizardReported)
{
    RecordDeckPerformance(DeckPlaying, 2000);
    SetDialogHook([](UINT, CDialog&) { return kShowDialog; });
    std::vector<UINT> checked;
    std::thread user;
    bool pictureKept = false;
    int round = 0;
    SetDialogDriver([&](UINT id, HWND dialog) {
        EXPECT_EQ(id, kExportChoiceDialog);
        if (user.joinable()) user.join();
        user = std::thread([&, dialog] {
            for (int i = 0; i < 100 && !::IsWindowVisible(dialog); ++i) ::Sleep(50);
            ::Sleep(300);
            checked.push_back(::IsDlgButtonChecked(dialog, kExportUploadRadio));
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kIncludeOverdubCheck)));
            if (round++ == 0) {
                pictureKept = KeepWindowPicture(dialog, "export-choice.png");
                ::SendMessageA(::GetDlgItem(dialog, kExportUploadRadio), BM_CLICK, 0, 0);
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            } else {
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
    });
    EXPECT_EQ(ExportMix(), 0);
    if (user.joinable()) user.join();
    EXPECT_EQ(g_nLastExportChoice, 1);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back(), "Can't launch upload wizard!");
    EXPECT_EQ(ExportMix(), 0);  // cancelled
    if (user.joinable()) user.join();
    EXPECT_EQ(checked, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED}));
    EXPECT_TRUE(pictureKept);
}

// The real save dialog: short for WAV, tall for the compressed formats
// with the quality reset to the first item at each change, the corner kept;
// the author and copyright typed are stored and offered next time.
TEST_F(ExportMixCommand, TheSaveDialogFitsItsPanelToTheType)
{
    RecordDeckPerformance(DeckPlaying, 2000);
    m_song->m_title = "Night.Mix";
    SetDialogHook([](UINT, CDialog&) { return static_cast<INT_PTR>(IDOK); });
    SetFileDialogHook([](const FileDialogRequest&, FileDialogChoice&) { return kRunRealFileDialog; });
    const std::string target = Path("Typed.wav");
    struct Seen {
        int height;
        int left, top;
        LRESULT quality;
    };
    std::vector<Seen> seen;
    std::string title;
    std::vector<bool> pictures;
    std::thread user;
    SetDialogDriver([&](UINT id, HWND dialog) {
        EXPECT_EQ(id, kExportSaveTemplate);
        user = std::thread([&, dialog] {
            for (int i = 0; i < 100 && !::IsWindowVisible(dialog); ++i) ::Sleep(50);
            ::Sleep(500);
            HWND panel = ::GetParent(FindControl(dialog, kExportTitleEdit));
            HWND types = FindControl(dialog, 0x470);
            auto look = [&] {
                RECT r;
                ::GetWindowRect(dialog, &r);
                seen.push_back({r.bottom - r.top, r.left, r.top,
                                ::SendDlgItemMessageA(panel, kExportQualityList, CB_GETCURSEL, 0, 0)});
            };
            auto choose = [&](int index) {
                ::SendMessageA(types, CB_SETCURSEL, index, 0);
                // As a user's pick ends: Wine's dialog acts on the second.
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
                ::Sleep(200);
                look();
            };
            char text[260] = {};
            ::GetDlgItemTextA(panel, kExportTitleEdit, text, sizeof text);
            title = text;
            look();
            pictures.push_back(KeepWindowPicture(dialog, "export-save-wav.png"));
            choose(2);  // Windows Media
            pictures.push_back(KeepWindowPicture(dialog, "export-save-wma.png"));
            ::SendDlgItemMessageA(panel, kExportQualityList, CB_SETCURSEL, 2, 0);
            choose(1);  // RealAudio: the quality starts again at the first item
            ::SetWindowPos(dialog, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            choose(0);  // WAV, at the moved corner
            ::SetDlgItemTextA(panel, kExportAuthorEdit, "Ann Example");
            ::SetDlgItemTextA(panel, kExportCopyrightEdit, "2026 Ann Example");
            HWND name = FindControl(dialog, 0x47c);
            if (!name) name = FindControl(dialog, 0x480);
            ::SetWindowTextA(name, target.c_str());
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
    });
    EXPECT_EQ(ExportMix(), 1);
    if (user.joinable()) user.join();
    EXPECT_EQ(title, "Night");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].height, kExportShortHeight);
    EXPECT_EQ(seen[1].height, kExportTallHeight);
    EXPECT_EQ(seen[1].quality, 0);
    EXPECT_EQ(seen[2].height, kExportTallHeight);
    EXPECT_EQ(seen[2].quality, 0);
    EXPECT_EQ(seen[2].left, seen[1].left);
    EXPECT_EQ(seen[3].height, kExportShortHeight);
    EXPECT_EQ(seen[3].left, 40);
    EXPECT_EQ(seen[3].top, 30);
    EXPECT_EQ(pictures, (std::vector<bool>{true, true}));
    EXPECT_TRUE(FileExists(target));
    CExportInfo next;
    LoadExportInfoDefaults(next);
    EXPECT_STREQ(next.author.GetString(), "Ann Example");
    EXPECT_STREQ(next.copyright.GetString(), "2026 Ann Example");
}

}  // namespace
