// Farsend.exe started by the stand-in studio (standin-studio/), against the
// stand-in web service, driven from outside by the autopilot: the start-up
// message by message, the version gate, the studio-update offer, the
// self-update (signed, refused, missing, cancelled) and the studio going
// away mid-run.
#include "Autopilot.h"
#include "ImplodeEncoder.h"
#include "Screenshots.h"
#include "StandIn.h"
#include "TestFiles.h"
#include "farsend/HexText.h"
#include "farsend/Settings.h"
#include "farsend/UpdateCheck.h"
#include "farsend/UpdateSignature.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef CALG_SHA_256
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif

namespace {

using namespace farsendtest;
namespace ap = autopilot;

std::string Windows(const char* unixPath) { return Slashes(std::string("Z:") + unixPath); }

const std::string kFarsend = Windows(FARSEND_EXE);
const std::string kStandInStudio = Windows(STANDIN_STUDIO_EXE);
std::string Fixture(const std::string& name) { return Windows(FIXTURE_DIR) + "\\" + name + ".exe"; }

// A publisher's key made for the test run; its public half is the setting
// the wizard checks updates against.
class TestPublisher {
public:
    TestPublisher() {
        CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT);
        CryptGenKey(m_provider, AT_SIGNATURE, (2048u << 16), &m_key);
    }
    ~TestPublisher() {
        if (m_key) CryptDestroyKey(m_key);
        if (m_provider) CryptReleaseContext(m_provider, 0);
    }
    std::string PublicKeyHex() const {
        DWORD size = 0;
        CryptExportKey(m_key, 0, PUBLICKEYBLOB, 0, nullptr, &size);
        std::vector<BYTE> blob(size);
        if (!CryptExportKey(m_key, 0, PUBLICKEYBLOB, 0, blob.data(), &size)) return "";
        return ToHex(blob.data(), size);
    }
    std::string SignHex(const std::string& bytes) const {
        HCRYPTHASH hash = 0;
        if (!CryptCreateHash(m_provider, CALG_SHA_256, 0, 0, &hash)) return "";
        CryptHashData(hash, (const BYTE*)bytes.data(), (DWORD)bytes.size(), 0);
        DWORD size = 0;
        CryptSignHashA(hash, AT_SIGNATURE, nullptr, 0, nullptr, &size);
        std::vector<BYTE> signature(size);
        const BOOL ok = CryptSignHashA(hash, AT_SIGNATURE, nullptr, 0, signature.data(), &size);
        CryptDestroyHash(hash);
        return ok ? ToHex(signature.data(), size) : "";
    }

private:
    HCRYPTPROV m_provider = 0;
    HCRYPTKEY m_key = 0;
};

const TestPublisher& Publisher() {
    static const TestPublisher publisher;
    return publisher;
}

TEST(UpdateSignature, OnlyThePublishersSignatureOverTheExactBytesPasses) {
    const std::string dir = Slashes(testsupport::ScratchDir("signature"));
    const std::string program = ReadText(Fixture("FarsendFixture-58"));
    ASSERT_FALSE(program.empty());
    const std::string path = dir + "\\new.exe";
    WriteText(path, program);
    const std::string key = Publisher().PublicKeyHex();
    const std::string signature = Publisher().SignHex(program);
    ASSERT_FALSE(key.empty());
    ASSERT_FALSE(signature.empty());
    EXPECT_TRUE(VerifyUpdateSignature(path.c_str(), signature.c_str(), key.c_str()));
    EXPECT_TRUE(VerifyUpdateSignature(path.c_str(), (signature + "\r\n").c_str(), key.c_str())) << "a line end";

    const TestPublisher other;
    std::string changed = program;
    changed[changed.size() / 2] ^= 1;
    WriteText(dir + "\\changed.exe", changed);
    const struct {
        std::string file, signature, key;
    } refused[] = {
        {dir + "\\changed.exe", signature, key},              // one bit of the program changed
        {path, other.SignHex(program), key},                  // another key's signature
        {path, signature, other.PublicKeyHex()},              // another key configured
        {path, "", key},         {path, "zz" + signature, key}, {path, signature, ""},
        {path, signature, "0102"}, {dir + "\\missing.exe", signature, key},
        {path, signature.substr(0, signature.size() / 2), key},  // cut short
        {path, signature + "00", key},                           // a byte too many
        {path, signature.substr(1), key},                        // odd length
        {path, signature + signature, key},                      // twice over
        {path, signature, key.substr(0, key.size() - 2)},        // key blob cut short
        {path, signature, std::string(4096, 'f')},               // key of nothing but ones
    };
    for (const auto& c : refused)
        EXPECT_FALSE(VerifyUpdateSignature(c.file.c_str(), c.signature.c_str(), c.key.c_str())) << c.file;
}

// One run of the stand-in studio, which starts Farsend.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!service.Ready()) GTEST_SKIP() << "the stand-in service is not running (VELMARO_STANDIN_DIR)";
        service.SetFaults("{}");
        dir = Slashes(testsupport::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        WriteSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "");
        WriteSetting("Korvel Online", "Updates", "PublicKey", Publisher().PublicKeyHex().c_str());
    }
    void TearDown() override {
        EndRun();
        service.SetFaults("{}");
    }
    // A run that did not end by itself is ended, the wizard first (a wizard
    // left behind would keep the test's output open).
    void EndRun() {
        if (!studio) return;
        if (WaitForSingleObject(studio, 0) == WAIT_TIMEOUT) {
            std::istringstream in(ReadText(dir + "\\messages.log"));
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("started the wizard ", 0) != 0) continue;
                if (HANDLE wizard = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, (DWORD)atol(line.c_str() + 19))) {
                    TerminateProcess(wizard, 1);
                    WaitForSingleObject(wizard, 10000);
                    CloseHandle(wizard);
                }
            }
            // Gone before the next run looks for the studio's window.
            TerminateProcess(studio, 1);
            WaitForSingleObject(studio, 10000);
        }
        CloseHandle(studio);
        studio = nullptr;
    }

    void Start(std::map<std::string, std::string> settings) {
        settings.emplace("farsend", kFarsend);
        settings.emplace("log", dir + "\\messages.log");
        std::ofstream out(dir + "\\studio.txt", std::ios::binary);
        for (const auto& [key, value] : settings) out << key << "=" << value << "\n";
        out.close();
        std::string line = "\"" + kStandInStudio + "\" " + dir + "\\studio.txt";
        STARTUPINFOA startup{sizeof startup};
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
        CloseHandle(process.hThread);
        studio = process.hProcess;
    }
    // True when the stand-in studio (and so the wizard) ended in time.
    bool Ended(DWORD timeoutMs = 30000) { return WaitForSingleObject(studio, timeoutMs) == WAIT_OBJECT_0; }

    std::vector<std::string> Log() const {
        std::istringstream in(ReadText(dir + "\\messages.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("started the wizard", 0) != 0) lines.push_back(line);
        return lines;
    }
    bool Logged(const std::string& start) const {
        for (const std::string& line : Log())
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
    // Answers the message box saying the words, and returns its text.
    std::string Answer(const std::string& words, int button) {
        HWND box = ap::WaitForWindow(ap::MessageBoxSaying(words));
        if (!box) return "(no box saying: " + words + ")";
        const std::string text = ap::MessageBoxText(box);
        ap::Click(box, button);
        return text;
    }
    void OfferNewerWizard(const std::string& file) {
        service.SetFaults("{\"/FarsendVersion.txt\": {\"reply\": \"WIZARDversion::58::WIZARDfname::" + file +
                          "::AppUpdateversion::5.0.17::AppUpdatefname::http://website/update.html::\"}}");
    }

    // A newer wizard whose download sends half and then waits.
    void OfferSlowUpdate(int stallSeconds) {
        const std::string program = ReadText(Fixture("FarsendFixture-58"));
        service.PutFile("Slow.pkw", PkwContainerForTest(program));
        service.PutFile("Slow.pkw.sig", Publisher().SignHex(program));
        service.SetFaults("{\"/Slow.pkw\": {\"stall\": " + std::to_string(stallSeconds) +
                          "}, \"/FarsendVersion.txt\": {\"reply\": \"WIZARDversion::58::WIZARDfname::Slow.pkw::"
                          "AppUpdateversion::5.0.17::AppUpdatefname::http://website/u.html::\"}}");
    }

    StandIn service;
    std::string dir;
    HANDLE studio = nullptr;
};

// The wizard frame (message boxes share its caption), once it shows its name.
ap::WindowTest WizardNamed(const std::string& name) {
    return [name](HWND w) { return ap::DialogCaptioned("Upload Your Mix")(w) && ap::ControlText(w, 1010) == name; };
}
const ap::WindowTest kWizard = [](HWND w) {
    return ap::DialogCaptioned("Upload Your Mix")(w) && GetDlgItem(w, 1006) != nullptr;
};
const ap::WindowTest kConnecting = ap::DialogWithControlText(1010, "Connecting...");

TEST_F(ProgramRun, StartUpToTheRadioWizardMessageByMessage) {
    service.SetFaults("{\"/FarsendVersion.txt\": {\"delay\": 3}}");
    Start({{"args", "/radio"}, {"performance", "1"}, {"mixname", "Late Set"}, {"decoy", "1"}});
    // The first programs of a fresh Wine session may take long to start.
    HWND popup = ap::WaitForWindow(kConnecting, 60000);
    ASSERT_TRUE(popup) << "the connecting popup";
    KeepScreenshot(popup, "program-connecting");
    HWND wizard = ap::WaitForWindow(WizardNamed("Korvel Radio"));
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(ap::WaitUntilGone(kConnecting, 3000)) << "the popup goes when the wizard shows";
    KeepScreenshot(wizard, "program-radio-wizard");
    ap::Click(wizard, 1006);
    ASSERT_TRUE(Ended());
    const std::vector<std::string> expected = {
        "decoy heartbeat", "KorvelSimpleHeartbeatRequest 0 ",  // the application finds the studio
        "decoy heartbeat", "KorvelSimpleHeartbeatRequest 0 ",  // and the host again
        "KorvelBeginFarsend 0 window",
        "KorvelGetPathname 0 \"\"",
        "KorvelExportGetName 0 \"\"",
        "KorvelExportHasPreformanceData 0 window",
        "KorvelUpdateWizardShuttingDown 0 ",
        "the wizard ended 0",
    };
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(service.RequestLine(service.RequestCount()), "GET //FarsendVersion.txt HTTP/1.1")
        << "queries are formed as http://host/ and their path";
}

TEST_F(ProgramRun, BothSwitchesWithoutAPerformanceRunTheSecondWizard) {
    Start({{"args", "/RADIO/MyHarbrel"}, {"performance", "0"}});
    EXPECT_EQ(Answer("record a performance", IDOK),
              "Sorry - you must first record a performance before you upload to Korvel Radio.");
    HWND wizard = ap::WaitForWindow(WizardNamed("My-Harbrel"));
    ASSERT_TRUE(wizard);
    ap::Click(wizard, IDCANCEL);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(Logged("KorvelUpdateWizardShuttingDown"));
}

TEST_F(ProgramRun, WithoutASwitchNothingIsSentToTheStudio) {
    Start({{"args", "/debug"}});
    EXPECT_NE(Answer("component of the Korvel Application", IDOK).find("run Korvel and press the Export button"),
              std::string::npos);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Log(), std::vector<std::string>{"the wizard ended 0"});
}

TEST_F(ProgramRun, TheVersionGate) {
    const struct {
        const char* fixture;
        bool runs;
    } cases[] = {{"VelmaroFixture-4.0.19", false}, {"VelmaroFixture-noversion", false}, {"VelmaroFixture-4.0.20", true}};
    // No studio-update offer for the newest studio version the service names.
    WriteSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "5.0.17");
    for (const auto& c : cases) {
        DeleteFileA((dir + "\\messages.log").c_str());
        Start({{"args", "/myharbrel"}, {"pathname", Fixture(c.fixture)}});
        if (c.runs) {
            HWND wizard = ap::WaitForWindow(kWizard);
            ASSERT_TRUE(wizard) << c.fixture;
            ap::Click(wizard, IDCANCEL);
        } else {
            EXPECT_EQ(Answer("requires an update", IDOK),
                      "The Upload Wizard requires an update to Korvel Velmaro available from the Korvel Website.");
        }
        ASSERT_TRUE(Ended()) << c.fixture;
        EXPECT_EQ(Logged("KorvelExportGetName"), c.runs) << c.fixture;
        EXPECT_TRUE(Logged("KorvelUpdateWizardShuttingDown")) << c.fixture;
        EndRun();
    }
}

TEST_F(ProgramRun, NoToTheStudioUpdateStopsTheReminders) {
    service.SetFaults("{\"/FarsendVersion.txt\": {\"reply\": \"WIZARDversion::57::WIZARDfname::Farsend.pkw::"
                      "AppUpdateversion::5.0.18::AppUpdatefname::http://website/update.html::\"}}");
    Start({{"args", "/myharbrel"}});
    EXPECT_EQ(Answer("is available for download", IDNO),
              "An update to Korvel Velmaro is available for download.\nWould you like to download the update now?"
              "    ( version 5.0.17 -> 5.0.18 )");
    EXPECT_EQ(Answer("Would you like a reminder", IDNO),
              "Would you like a reminder about the Korvel Velmaro\nv5.0.17 update the next time you upload a mix?");
    HWND wizard = ap::WaitForWindow(kWizard);
    ASSERT_TRUE(wizard);
    ap::Click(wizard, IDCANCEL);
    ASSERT_TRUE(Ended());
    EXPECT_STREQ(ReadSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "unset"), "5.0.18");

    // The next run makes no offer for that version.
    EndRun();
    Start({{"args", "/myharbrel"}});
    wizard = ap::WaitForWindow(kWizard);
    ASSERT_TRUE(wizard);
    EXPECT_FALSE(ap::FindWindowWhere(ap::MessageBoxSaying("is available for download")));
    ap::Click(wizard, IDCANCEL);
    ASSERT_TRUE(Ended());
}

TEST_F(ProgramRun, ASignedNewerWizardIsHandedToTheStudio) {
    const std::string program = ReadText(Fixture("FarsendFixture-58"));
    service.PutFile("Farsend.pkw", PkwContainerForTest(program));
    service.PutFile("Farsend.pkw.sig", Publisher().SignHex(program));
    OfferNewerWizard("Farsend.pkw");
    Start({{"args", "/myharbrel"}, {"update", dir + "\\Farsend.exe"}});
    if (HWND box = ap::WaitForWindow(ap::MessageBoxSaying("You must download"), 15000)) {
        ADD_FAILURE() << "the update was refused";
        ap::Click(box, IDOK);
    }
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(ReadText(dir + "\\Farsend.exe") == program) << "the studio received the decoded program";
    bool signatureFetched = false;
    for (int n = 1; n <= service.RequestCount(); ++n)
        signatureFetched |= service.RequestLine(n) == "GET /Farsend.pkw.sig HTTP/1.1";
    EXPECT_TRUE(signatureFetched);
    const std::vector<std::string> log = Log();
    std::string handed;
    for (const std::string& line : log)
        if (line.rfind("KorvelGotUpdatedWizard", 0) == 0) handed = line;
    EXPECT_EQ(handed.rfind("KorvelGotUpdatedWizard 2 \"", 0), 0u) << handed;
    EXPECT_NE(handed.find("\\mxn"), std::string::npos) << "a temporary file, in lower case: " << handed;
    EXPECT_TRUE(Logged("host answered shut down with 0"));
    EXPECT_TRUE(Logged("wizard replaced ok"));
    EXPECT_FALSE(Logged("KorvelExportGetName")) << "no wizard ran";
}

// From its check until the studio has been told of it, the downloaded
// program cannot be written, replaced or deleted; afterwards it can.
TEST_F(ProgramRun, TheCheckedUpdateCannotBeChangedBeforeItIsHandedOver) {
    const std::string program = ReadText(Fixture("FarsendFixture-58"));
    service.PutFile("Held.pkw", PkwContainerForTest(program));
    service.PutFile("Held.pkw.sig", Publisher().SignHex(program));
    OfferNewerWizard("Held.pkw");
    std::string local;
    {
        CUpdateCheck check;
        ASSERT_TRUE(check.Downloaded());
        local = (const char*)check.LocalFile();
        EXPECT_TRUE(ReadText(local) == program) << "readers are let in";
        HANDLE writer = CreateFileA(local.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the checked bytes could be overwritten";
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        const std::string other = dir + "\\other.exe";
        WriteText(other, "not the checked program");
        EXPECT_FALSE(MoveFileExA(other.c_str(), local.c_str(), MOVEFILE_REPLACE_EXISTING)) << "replaced";
        EXPECT_FALSE(DeleteFileA(local.c_str()));
    }
    EXPECT_TRUE(ReadText(local) == program);
    EXPECT_TRUE(DeleteFileA(local.c_str())) << "released once the check is over";
}

TEST_F(ProgramRun, AnUncheckedMissingOrOlderUpdateIsNotTaken) {
    const std::string program = ReadText(Fixture("FarsendFixture-58"));
    const std::string older = ReadText(Fixture("FarsendFixture-57"));
    service.PutFile("Unsigned.pkw", PkwContainerForTest(program));
    service.PutFile("BadSig.pkw", PkwContainerForTest(program));
    service.PutFile("BadSig.pkw.sig", Publisher().SignHex(older));
    service.PutFile("Older.pkw", PkwContainerForTest(older));
    service.PutFile("Older.pkw.sig", Publisher().SignHex(older));
    std::string broken = PkwContainerForTest(program);
    broken.resize(broken.size() - 40);
    service.PutFile("Broken.pkw", broken);
    service.PutFile("Broken.pkw.sig", Publisher().SignHex(program));
    for (const char* file : {"Unsigned.pkw", "BadSig.pkw", "Older.pkw", "Broken.pkw", "Missing.pkw"}) {
        DeleteFileA((dir + "\\messages.log").c_str());
        OfferNewerWizard(file);
        Start({{"args", "/radio"}, {"update", dir + "\\Farsend.exe"}});
        EXPECT_EQ(Answer("You must download the update", IDOK),
                  "You must download the update before you can upload you mix.")
            << file;
        ASSERT_TRUE(Ended()) << file;
        EXPECT_FALSE(Logged("KorvelGotUpdatedWizard")) << file;
        EXPECT_FALSE(Logged("KorvelExportGetName")) << file;
        EndRun();
    }
    EXPECT_FALSE(Exists(dir + "\\Farsend.exe"));
}

TEST_F(ProgramRun, ACancelledUpdateIsNotTaken) {
    OfferSlowUpdate(5);
    Start({{"args", "/radio"}, {"update", dir + "\\Farsend.exe"}});
    HWND progress = ap::WaitForWindow(ap::DialogCaptioned("Getting updates..."));
    ASSERT_TRUE(progress);
    KeepScreenshot(progress, "program-getting-updates");
    ap::Click(progress, IDCANCEL);
    EXPECT_NE(Answer("You must download the update", IDOK), "");
    ASSERT_TRUE(Ended());
    EXPECT_FALSE(Logged("KorvelGotUpdatedWizard"));
}

TEST_F(ProgramRun, TheStudioGoingAwayEndsTheRun) {
    OfferSlowUpdate(4);
    Start({{"args", "/radio"}, {"update", dir + "\\Farsend.exe"}});
    ASSERT_TRUE(ap::WaitForWindow(ap::DialogCaptioned("Getting updates...")));
    ASSERT_TRUE(ap::FindWindowWhere(kConnecting));
    HWND studioWindow = ap::FindWindowWhere([](HWND w) { return ap::ClassName(w) == "VelmaroStandInStudio"; });
    ASSERT_TRUE(studioWindow);
    PostMessageA(studioWindow, WM_CLOSE, 0, 0);
    const DWORD closed = GetTickCount();
    while (IsWindow(studioWindow) && GetTickCount() - closed < 10000) Sleep(10);
    ASSERT_FALSE(IsWindow(studioWindow));
    EXPECT_TRUE(ap::WaitUntilGone(kConnecting, 1000)) << "the popup goes within a second of the studio's window";
    ASSERT_TRUE(Ended());
    EXPECT_FALSE(Logged("KorvelGotUpdatedWizard")) << "nothing is handed to a studio that is gone";
    EXPECT_TRUE(Logged("the wizard ended 0"));
    EXPECT_FALSE(Exists(dir + "\\Farsend.exe"));
}

}  // namespace
