// The SWEV Effects folder offer with its real dialogs on the test display:
// the question (pictured), the folder picker answered with a folder, and
// a question the user asked never to see again.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <shlobj.h>

#include "app/EffectPresets.h"
#include "app/StudioGlobals.h"
#include "mfc/BoxSeam.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPFactory.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/PreferencesDefaults.h"
#include "tests/app/WindowPicture.h"
#include "tests/support/TestPaths.h"
#include "util/FolderPicker.h"
#include "util/Registry.h"
#include "util/ResStrings.h"
#include "util/UtilResources.h"

namespace {

// The scratch path may hold forward slashes, while the folder names here are built and compared
// with backslashes.
std::string WinPath(std::string path)
{
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Waits at most 100 times 50 ms, about 5 seconds, for the window to show. It returns in either
// case, so a dialog that never shows does not hang the thread.
void WaitUntilShown(HWND window)
{
    for (int i = 0; i < 100 && !::IsWindowVisible(window); ++i) ::Sleep(50);
    ::Sleep(400);  // painted
}

std::string TextOf(HWND control)
{
    char text[1024] = {};
    ::GetWindowTextA(control, text, sizeof text);
    return text;
}

// What the user does with each dialog, from a second thread: the question
// answered as set, the folder picker confirmed where it starts.
struct User {
    bool tickDontAsk = false;
    bool answerYes = true;

    std::vector<std::string> questions;
    std::vector<UINT> dialogs;
    // Stays true only if every picture was kept; one failure is not overwritten by a later
    // success.
    bool picturesKept = true;
    std::vector<std::thread> hands;

    // Called with each dialog as it opens. It records the id at once and leaves the rest to a new
    // thread, because the dialog has to go on running its own messages while it is waited for and
    // pictured.
    void Drive(UINT id, HWND dialog)
    {
        dialogs.push_back(id);
        hands.emplace_back([this, id, dialog] {
            WaitUntilShown(dialog);
            if (id == IDD_DONT_ASK_AGAIN) {
                questions.push_back(TextOf(FindControl(dialog, IDC_MESSAGE_TEXT)));
                picturesKept = KeepWindowPicture(dialog, "swev-folder-question.png") && picturesKept;
                // Sent, not posted: the click has been handled before the closing command below is
                // queued, so the dialog sees the box ticked when it ends.
                if (tickDontAsk) ::SendMessageA(FindControl(dialog, IDC_DONT_SHOW_CHECK), BM_CLICK, 0, 0);
                ::PostMessageA(dialog, WM_COMMAND, answerYes ? IDOK : IDCANCEL, 0);
            } else {
                picturesKept = KeepWindowPicture(dialog, "swev-folder-picker.png") && picturesKept;
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            }
        });
    }
    // Destroying a std::thread that is still joinable ends the program. Joining one twice throws,
    // which is why each place that joins the threads earlier also clears the list.
    ~User()
    {
        for (auto& hand : hands) hand.join();
    }
};

class SwevFolderPrompt : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = WinPath(testsupport::ScratchDir("swev_folder_prompt")) + "\\";
        ASSERT_EQ(WriteFactoryPresets(m_dir.c_str()), kDSPPresetSlots);
        // This folder is never created, which gives the offer its reason to appear.
        std::snprintf(g_szSwevFolder, sizeof g_szSwevFolder, "%sMissing\\", m_dir.c_str());
        MixerClose();
        MixerOpen(64, 44100);
        // The mixer is closed and opened anew first, so each test starts from a fresh one before
        // the presets are created.
        MixerInitRealTimeDSP();
        g_nPhysicalMemoryMB = 64;
        CreateDSPPresets(1);
        ASSERT_TRUE(g_pDSPPresets);
        SetMessageBoxHook([this](HWND, const char* text, const char*, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
        // Lets the real dialogs appear instead of being answered by the hook; the driver set next
        // then operates them.
        SetDialogHook([](UINT, CDialog&) { return kShowDialog; });
        SetDialogDriver([this](UINT id, HWND dialog) { m_user.Drive(id, dialog); });
        g_bOfferSwevFolder = TRUE;
        g_bSwevFolderPrompt = 1;
    }
    void TearDown() override
    {
        // The threads use m_user and the dialogs, so they must end before the hooks and the mixer
        // go.
        for (auto& hand : m_user.hands) hand.join();
        m_user.hands.clear();
        ClearBoxHooks();
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, ProductKeyPath("SWEV Prompt"));
        DestroyDSPPresets();
        MixerClose();
        // Both prompt globals go back to fixed values, because the tests change them and other
        // tests in the program share them.
        g_bOfferSwevFolder = FALSE;
        g_bSwevFolderPrompt = 1;
    }

    std::string m_dir;
    std::vector<std::string> m_boxes;
    User m_user;
};

TEST_F(SwevFolderPrompt, TheQuestionLeadsToTheFolderPickerAndTheChosenFolder)
{
    // The picker starts in the content root; the user takes it as it is.
    // (Wine's picker selects a start folder near the drive's root only.)
    const std::string chosen = "C:\\VelmaroSwevChoice\\";
    ::CreateDirectoryA(chosen.c_str(), nullptr);
    // The picker starts in the content root, so the root is exchanged for the chosen folder during
    // the call and put back right after it.
    const CString root = g_PreferenceDefaults.contentRoot;
    g_PreferenceDefaults.contentRoot = chosen.c_str();
    OfferEffectsFolderChoice();
    g_PreferenceDefaults.contentRoot = root;
    // The threads write questions and picturesKept, so these may be read only after the join.
    for (auto& hand : m_user.hands) hand.join();
    m_user.hands.clear();
    EXPECT_EQ(m_user.dialogs, (std::vector<UINT>{IDD_DONT_ASK_AGAIN, kFolderPickerDialogId}));
    EXPECT_EQ(m_user.questions, std::vector<std::string>{LoadResString(688).GetString()});
    EXPECT_TRUE(m_user.picturesKept);
    EXPECT_STRCASEEQ(g_szSwevFolder, chosen.c_str());
    // The choice must be stored in the registry as well as in the global path.
    EXPECT_STRCASEEQ(ReadProductRegistryString("SWEV Prompt", "Directory", "").GetString(), chosen.c_str());
    EXPECT_FALSE(g_bOfferSwevFolder);  // the folder is there now: never offered again
    EXPECT_TRUE(m_boxes.empty());
    // Emptied so that the second offer is judged by its own dialogs alone.
    m_user.dialogs.clear();
    OfferEffectsFolderChoice();
    EXPECT_TRUE(m_user.dialogs.empty());
    ::RemoveDirectoryA(chosen.c_str());
}

TEST_F(SwevFolderPrompt, AQuestionTheUserAskedNeverToSeeAgainIsNotAskedAgain)
{
    // Copied before the offer, since the global buffer itself is compared afterwards.
    const std::string missing = g_szSwevFolder;
    m_user.tickDontAsk = true;
    // The tick must count together with the answer No: the prompt setting drops to 0 although no
    // folder was chosen.
    m_user.answerYes = false;
    OfferEffectsFolderChoice();
    for (auto& hand : m_user.hands) hand.join();
    m_user.hands.clear();
    EXPECT_EQ(m_user.dialogs, std::vector<UINT>{IDD_DONT_ASK_AGAIN});  // No: no picker
    EXPECT_EQ(g_bSwevFolderPrompt, 0);
    EXPECT_EQ(std::string(g_szSwevFolder), missing);
    m_user.dialogs.clear();
    // The folder is still missing here, so only the stored prompt setting can keep the question
    // away.
    OfferEffectsFolderChoice();
    EXPECT_TRUE(m_user.dialogs.empty());
}

}  // namespace
