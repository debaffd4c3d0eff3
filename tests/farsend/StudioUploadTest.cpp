// The upload as a user makes it: the laid-out studio opens the demo mix,
// its Export command shows the Export Mix dialog, "Upload to Korvel Radio"
// starts Farsend from the installation's drivers folder, the wizard asks
// the studio for the mix's name, its performance and its export, and the
// exported file arrives at the stand-in web service. Driven from outside
// by the autopilot; every step kept as a screenshot in artefacts/.
#include "Autopilot.h"
#include "Screenshots.h"
#include "StandIn.h"
#include "TestFiles.h"
#include "farsend/Settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace farsendtest;
namespace ap = autopilot;
using autopilot::PageWith;

std::string Windows(const char* unixPath) { return Slashes(std::string("Z:") + unixPath); }

const std::string kRoot = Windows(STUDIO_ROOT);
const std::string kProgramDir = kRoot + "\\Velmaro";
const std::string kStudio = kProgramDir + "\\VelmaroLimited.exe";
const std::string kDemoMix = kRoot + "\\Mixes\\Demo Mix.mix";
const char kProductKey[] = "Software\\Korvel Technologies, Inc.\\Korvel Velmaro (Free Version)";
// Rendering the demo mix under Wine takes a while.
constexpr DWORD kExportMs = 240000;

void SetKeyValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != 0) return;
    RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(handle);
}

// The wizard beside the studio, as the installer lays it out: the program in
// drivers\ with its banners in "Korvel Online\".
bool InstallWizard() {
    const std::string source = Windows(FARSEND_EXE);
    const std::string sourceDir = source.substr(0, source.rfind('\\'));
    const std::string drivers = kProgramDir + "\\drivers";
    CreateDirectoryA((drivers + "\\Korvel Online").c_str(), nullptr);
    bool ok = CopyFileA(source.c_str(), (drivers + "\\Farsend.exe").c_str(), FALSE) != 0;
    for (const char* banner : {"KorvelRadioBanner.bmp", "MyHarbrelBanner.bmp"}) {
        const std::string name = std::string("\\Korvel Online\\") + banner;
        ok = CopyFileA((sourceDir + name).c_str(), (drivers + name).c_str(), FALSE) && ok;
    }
    return ok;
}

struct StudioSearch {
    DWORD pid;
    HWND main;
};

BOOL CALLBACK FindStudioWindow(HWND window, LPARAM param) {
    auto* search = (StudioSearch*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window) || ap::ClassName(window) == "#32770") return TRUE;
    if (ap::WindowText(window).rfind("Korvel Velmaro", 0) != 0) return TRUE;
    search->main = window;
    return FALSE;
}

// The wizard frame, once it shows the page of that title.
ap::WindowTest WizardNamed(const std::string& name) {
    return [name](HWND w) { return ap::DialogCaptioned("Upload Your Mix")(w) && ap::ControlText(w, 1010) == name; };
}
const ap::WindowTest kAnyWizardWindow = [](HWND w) { return ap::DialogCaptioned("Upload Your Mix")(w); };


class StudioUpload : public ::testing::Test {
protected:
    void SetUp() override {
        if (!service.Ready()) GTEST_SKIP() << "the stand-in service is not running (VELMARO_STANDIN_DIR)";
        service.SetFaults("{}");
        firstRequest = service.RequestCount() + 1;
        ASSERT_TRUE(InstallWizard()) << "Farsend and its banners in " << kProgramDir << "\\drivers";
        // The installation names its folders in the product key, as the installer does.
        SetKeyValue(HKEY_LOCAL_MACHINE, std::string(kProductKey) + "\\Path", nullptr, kRoot);
        SetKeyValue(HKEY_LOCAL_MACHINE, std::string(kProductKey) + "\\5.0", "AppVersion", kStudio);
        SetKeyValue(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\VelmaroLimited.exe\\Direct3D", "renderer", "gdi");
        browserLog = Slashes(std::string(getenv("TEMP") ? getenv("TEMP") : "C:\\") + "\\studio-upload-browser.log");
        DeleteFileA(browserLog.c_str());
        SetEnvironmentVariableA("VELMARO_BROWSER_LOG", browserLog.c_str());
        const std::string command = "\"" + Windows(BROWSER_STANDIN_EXE) + "\" %1";
        RegSetValueA(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", REG_SZ, command.c_str(), (DWORD)command.size());
        WriteSetting("Korvel Online", "User", "Email", "");
        WriteSetting("Korvel Online", "User", "Password", "");
        WriteSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "");
    }
    void TearDown() override {
        EndStudio();
        if (service.Ready()) service.SetFaults("{}");
    }

    // Starts the installed studio with the demo mix; its main window, or null.
    HWND StartStudio() {
        std::string line = "\"" + kStudio + "\" \"" + kDemoMix + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, kProgramDir.c_str(), &startup,
                            &studio))
            return nullptr;
        StudioSearch search{studio.dwProcessId, nullptr};
        for (int i = 0; i < 1200 && !search.main; ++i) {
            if (WaitForSingleObject(studio.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
            EnumWindows(&FindStudioWindow, (LPARAM)&search);
        }
        Sleep(1000);  // the mix's rooms are drawn
        return search.main;
    }
    // Closed as the system closes a program; ended when it does not go.
    void EndStudio() {
        if (!studio.hProcess) return;
        if (HWND wizard = ap::FindWindowWhere(kAnyWizardWindow)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(wizard, &pid);
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                TerminateProcess(process, 1);
                WaitForSingleObject(process, 10000);
                CloseHandle(process);
            }
        }
        StudioSearch search{studio.dwProcessId, nullptr};
        EnumWindows(&FindStudioWindow, (LPARAM)&search);
        if (search.main) PostMessageA(search.main, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(studio.hProcess, 20000) != WAIT_OBJECT_0) {
            TerminateProcess(studio.hProcess, 1);
            WaitForSingleObject(studio.hProcess, 10000);
        }
        CloseHandle(studio.hProcess);
        CloseHandle(studio.hThread);
        studio = {};
    }

    // The studio's Export command, as the Control Room takes it from the
    // keyboard (Ctrl+X), and the Export Mix dialog answered with the upload.
    bool ChooseUpload(HWND main) {
        // Backspace leaves the Remix room for the Control Room.
        PostMessageA(main, WM_KEYDOWN, VK_BACK, 1);
        PostMessageA(main, WM_KEYUP, VK_BACK, 0xC0000001);
        Sleep(1500);
        KeepScreenshot(main, "studio-upload-control-room");
        SetForegroundWindow(main);
        HoldControl(true);
        PostMessageA(main, WM_KEYDOWN, 'X', 1);
        HWND dialog = ap::WaitForWindow(ap::DialogCaptioned("Export Mix"), 30000);
        HoldControl(false);
        if (!dialog) return false;
        SendMessageA(GetDlgItem(dialog, 1465), BM_CLICK, 0, 0);
        KeepScreenshot(dialog, "studio-upload-export-choice");
        ap::Click(dialog, IDOK);
        return ap::WaitUntilGone(ap::DialogCaptioned("Export Mix"), 10000);
    }
    static void HoldControl(bool down) {
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_CONTROL;
        key.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &key, sizeof key);
    }
    HWND WaitForPage(const std::string& title, DWORD ms = 90000) {
        HWND wizard = ap::WaitForWindow(WizardNamed(title), ms);
        if (wizard) Sleep(200);  // the page's initialisation has run
        return wizard;
    }
    // Logs in as the returning user on the login page; the service's word
    // on it, or what went wrong.
    std::string LogIn(const char* shot) {
        HWND wizard = WaitForPage("Login");
        HWND login = wizard ? PageWith(wizard, 1017) : nullptr;
        if (!login) return "(no login page)";
        ap::SetControlText(login, 1019, "dj@example.org");
        ap::SetControlText(login, 1020, "secret1");
        KeepScreenshot(wizard, shot);
        ap::Click(wizard, 1006);
        return Answer("ok", IDOK);
    }
    // Answers the message box saying the words, and returns its text.
    std::string Answer(const std::string& words, int button, DWORD ms = 20000, const char* shot = nullptr) {
        HWND box = ap::WaitForWindow(ap::MessageBoxSaying(words), ms);
        if (!box) return "(no box saying: " + words + "; shown: " + ShownBox() + ")";
        const std::string text = ap::MessageBoxText(box);
        if (shot) KeepScreenshot(box, shot);
        ap::Click(box, button);
        return text;
    }
    // The text of a message box on the screen, for a failure's report.
    static std::string ShownBox() {
        HWND box = ap::FindWindowWhere(ap::MessageBoxSaying(""));
        return box ? ap::MessageBoxText(box) : "none";
    }
    // The pages of the requests since the test began ("isuser", "upRadio", ...).
    std::vector<std::string> Requests() const { return service.RequestPages(firstRequest); }
    int RequestNumber(const std::string& page) const { return service.RequestNumber(firstRequest, page); }

    StandIn service;
    PROCESS_INFORMATION studio{};
    int firstRequest = 0;
    std::string browserLog;
};

TEST_F(StudioUpload, TheRadioWizardUploadsTheStudiosExportOfTheDemoMix) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}}");
    HWND main = StartStudio();
    ASSERT_TRUE(main) << "the studio's window with the demo mix";
    KeepScreenshot(main, "studio-upload-studio");
    ASSERT_TRUE(ChooseUpload(main));

    ASSERT_EQ(LogIn("studio-upload-login"), "ok") << "the wizard the studio started; a box shown: " << ShownBox();

    HWND wizard = WaitForPage("Describe Your Mix");
    ASSERT_TRUE(wizard);
    HWND describe = PageWith(wizard, 1011);
    ASSERT_TRUE(describe);
    EXPECT_EQ(ap::ControlText(describe, 1009), "Demo Mix") << "the studio's mix name";
    EXPECT_EQ(ap::ControlText(describe, 1025), "Test Artist");
    ap::SetControlText(describe, 1009, "Demo Upload");
    KeepScreenshot(wizard, "studio-upload-describe");
    ap::Click(wizard, 1006);
    ASSERT_EQ(Answer("ok", IDOK, kExportMs), "ok") << "the login checked again after the studio's export";

    EXPECT_EQ(Answer("see your mix on Korvel Radio", IDYES, kExportMs, "studio-upload-question")
                  .rfind("(no box", 0),
              std::string::npos);
    ASSERT_TRUE(ap::WaitUntilGone(kAnyWizardWindow, 30000)) << "the wizard ends";
    Sleep(1500);  // the studio's watch brings it back
    KeepScreenshot(main, "studio-upload-studio-back");
    EXPECT_TRUE(IsWindowVisible(main) && IsWindowEnabled(main)) << "the studio is usable again";

    const std::vector<std::string> pages = Requests();
    const int upload = RequestNumber("upRadio");
    ASSERT_NE(upload, 0) << "the export reached the service";
    EXPECT_EQ(pages.back(), "upRadio");
    const std::vector<std::string> fields = service.Fields(upload);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "form artist=Test Artist");
    EXPECT_EQ(fields[2], "form title=Demo Upload");
    EXPECT_EQ(fields[3], "form email=dj@example.org");
    EXPECT_EQ(fields[6].rfind("file userfile korvel.mp3 ", 0), 0u) << fields[6];
    // The studio's RealAudio export: the build engine's header naming the
    // wizard's title and artist, then a second and more of the mix's sound.
    const long bytes = atol(fields[6].c_str() + 25);
    EXPECT_GT(bytes, 4 * 44100L) << fields[6];
    const std::string body = service.Body(upload);
    EXPECT_NE(body.find("VelmaroLimited RealAudio stand-in\n"), std::string::npos);
    EXPECT_NE(body.find("Demo Upload"), std::string::npos);
    EXPECT_NE(body.find("Test Artist"), std::string::npos);
    EXPECT_NE(body.find("\nData\n"), std::string::npos);
    EXPECT_EQ(ReadText(browserLog), "http://" + service.WebSiteHost() + "/cgi-bin/jump.cgi?id=radiowizard\n");
}


// The My-Harbrel wizard the user starts from the drivers folder: the running
// studio takes it on as its own, and its preview export goes up as the
// first bytes of the studio's RealAudio file, then the page is rebuilt.
TEST_F(StudioUpload, TheMyHarbrelWizardStartedByTheUserUploadsTheStudiosPreview) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}, "
                      "\"/upload/getsonglist.html\": {\"reply\": \"MIXsongs::none\\t0\\t0\\nnone\\t0\\t0\\n::\"}}");
    HWND main = StartStudio();
    ASSERT_TRUE(main) << "the studio's window with the demo mix";

    const std::string drivers = kProgramDir + "\\drivers";
    std::string line = "\"" + drivers + "\\Farsend.exe\" /myharbrel";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION wizardProcess{};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, drivers.c_str(), &startup,
                               &wizardProcess));
    CloseHandle(wizardProcess.hThread);

    ASSERT_EQ(LogIn("studio-harbrel-login"), "ok") << "the wizard the user started; a box shown: " << ShownBox();

    HWND wizard = WaitForPage("Mix Info");
    ASSERT_TRUE(wizard) << "a returning user goes to the mix's details; a box shown: " << ShownBox();
    HWND mix = PageWith(wizard, 1011);
    ASSERT_TRUE(mix);
    EXPECT_EQ(ap::ControlText(mix, 1009), "Demo Mix") << "the studio's mix name";
    KeepScreenshot(wizard, "studio-harbrel-mix-info");
    ap::Click(wizard, 1006);

    wizard = WaitForPage("Choose a Slot for your Mix");
    ASSERT_TRUE(wizard) << "a box shown: " << ShownBox();
    HWND slots = PageWith(wizard, 1094);
    ASSERT_TRUE(slots);
    SendMessageA(GetDlgItem(slots, 1094), LB_SETCURSEL, 1, 0);
    KeepScreenshot(wizard, "studio-harbrel-slots");
    ap::Click(wizard, 1006);

    EXPECT_EQ(Answer("view your My Harbrel page", IDYES, kExportMs, "studio-harbrel-question").rfind("(no box", 0),
              std::string::npos);
    EXPECT_EQ(WaitForSingleObject(wizardProcess.hProcess, 30000), WAIT_OBJECT_0) << "the wizard ends";
    CloseHandle(wizardProcess.hProcess);
    Sleep(1500);
    KeepScreenshot(main, "studio-harbrel-studio-back");

    const std::vector<std::string> pages = Requests();
    const int upload = RequestNumber("upFlat");
    ASSERT_NE(upload, 0) << "the preview reached the service";
    const std::vector<std::string> fields = service.Fields(upload);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0], "form email=dj@example.org");
    EXPECT_NE(std::find(fields.begin(), fields.end(), "form title=Demo Mix"), fields.end());
    EXPECT_NE(std::find(fields.begin(), fields.end(), "form slot=1"), fields.end());
    // The preview is the head of the studio's RealAudio export, cut at
    // 65,000 bytes: the demo mix's export is longer than that.
    const std::string& file = fields.back();
    ASSERT_EQ(file.rfind("file userfile korvel.mp3 ", 0), 0u) << file;
    EXPECT_EQ(atol(file.c_str() + 25), 65000L) << file;
    EXPECT_NE(service.Body(upload).find("VelmaroLimited RealAudio stand-in\n"), std::string::npos);
    const size_t flat = upload - firstRequest;
    ASSERT_LT(flat + 1, pages.size());
    EXPECT_EQ(pages[flat + 1], "gen_mykelt_data") << "the page rebuilt after the upload";
}

}  // namespace
