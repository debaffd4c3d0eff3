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

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef CALG_SHA_256
// Some header settings leave the SHA-256 identifier undefined. The expression gives 0x800C, the
// value the system headers use.
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | 12)
#endif

namespace {

using namespace farsendtest;
namespace ap = autopilot;
using autopilot::PageWith;

// Wine maps drive Z: to the Unix root, so a build path such as /build/x.exe can be handed to
// Windows calls as a path on Z:.
std::string Windows(const char* unixPath) { return Slashes(std::string("Z:") + unixPath); }

const std::string kFarsend = Windows(FARSEND_EXE);
const std::string kStandInStudio = Windows(STANDIN_STUDIO_EXE);
std::string Fixture(const std::string& name) { return Windows(FIXTURE_DIR) + "\\" + name + ".exe"; }

// A publisher's key made for the test run; its public half is the setting
// the wizard checks updates against.
class TestPublisher {
public:
    // CRYPT_VERIFYCONTEXT keeps the key pair in memory only, so each object has a key of its own
    // and nothing is stored under a container name. The AES provider type is needed for SHA-256,
    // and the upper 16 bits of the flags carry the key length, here 2048. The results are not
    // looked at here: after a failure PublicKeyHex or SignHex returns an empty string, which the
    // signature test asserts against.
    TestPublisher() {
        CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT);
        CryptGenKey(m_provider, AT_SIGNATURE, (2048u << 16), &m_key);
    }
    ~TestPublisher() {
        // The key handle belongs to the provider context, so it has to go before the context is
        // released.
        if (m_key) CryptDestroyKey(m_key);
        if (m_provider) CryptReleaseContext(m_provider, 0);
    }
    std::string PublicKeyHex() const {
        DWORD size = 0;
        // A null buffer makes the call report only the size; the second call fills the blob.
        // PUBLICKEYBLOB exports the public half alone, which is what the setting holds in hex.
        CryptExportKey(m_key, 0, PUBLICKEYBLOB, 0, nullptr, &size);
        std::vector<BYTE> blob(size);
        if (!CryptExportKey(m_key, 0, PUBLICKEYBLOB, 0, blob.data(), &size)) return "";
        return ToHex(blob.data(), size);
    }
    // Hashes the bytes with SHA-256 and signs the hash with the private key. Like the export,
    // signing is called twice, first for the size and then for the bytes: a 2048-bit key gives 256
    // bytes, so 512 hex digits. A failure gives an empty string, and the hash is destroyed whether
    // or not the signing worked.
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

// One key for the whole test program, made at the first call. SetUp writes its public half into
// the settings and the tests sign with its private half, so both have to come from the same
// object. The time an RSA key takes to generate is spent once.
const TestPublisher& Publisher() {
    static const TestPublisher publisher;
    return publisher;
}

// The good file, signature and key pass first. Each refused row then spoils one of the three and
// keeps the other two right, so a wrong acceptance points at that one input. A line end after the
// signature is tolerated, but extra hex digits, an odd number of digits or a doubled signature are
// not.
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
    // Flipping the lowest bit of the middle byte keeps the length the same, so only the contents
    // tell the two programs apart.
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
    // Settings outlive a run, so the two that steer updates are set again before each test: no
    // version is exempt from the studio-update reminder, and the public key is the one Publisher()
    // signs with. Without the first reset, the 5.0.18 that one test leaves behind would suppress a
    // later offer. GTEST_SKIP returns from this function only, so an overriding SetUp has to ask
    // IsSkipped() itself.
    void SetUp() override {
        if (!service.Ready()) GTEST_SKIP() << "the stand-in service is not running (VELMARO_STANDIN_DIR)";
        service.SetFaults("{}");
        dir = Slashes(testsupport::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        WriteSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "");
        WriteSetting("Korvel Online", "Updates", "PublicKey", Publisher().PublicKeyHex().c_str());
    }
    // Runs after a failed ASSERT too, so a test may return in mid-run without cleaning up. The
    // processes are ended before the faults are cleared, so a leftover wizard does not go on with
    // changed replies.
    void TearDown() override {
        EndRun();
        service.SetFaults("{}");
    }
    // A run that did not end by itself is ended, the wizard first (a wizard
    // left behind would keep the test's output open).
    void EndRun() {
        // Null when nothing was started, or when the test has already called EndRun itself between
        // two runs.
        if (!studio) return;
        // A wait of zero milliseconds only asks whether the process is still running.
        if (WaitForSingleObject(studio, 0) == WAIT_TIMEOUT) {
            std::istringstream in(ReadText(dir + "\\messages.log"));
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("started the wizard ", 0) != 0) continue;
                // The process id follows the 19 characters of "started the wizard ", so "started
                // the wizard 312" gives 312. A wizard that can no longer be opened is passed over.
                if (HANDLE wizard = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, (DWORD)atol(line.c_str() + 19))) {
                    TerminateProcess(wizard, 1);
                    // TerminateProcess returns before the process is gone, so its end is awaited
                    // for up to ten seconds.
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
        // Closed before the studio starts, so that it reads the complete settings.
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

    // The line naming the started wizard carries a process id that differs from run to run.
    // Leaving it out lets a test compare the whole log with a fixed list. EndRun needs that id and
    // reads the file directly.
    std::vector<std::string> Log() const {
        std::istringstream in(ReadText(dir + "\\messages.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("started the wizard", 0) != 0) lines.push_back(line);
        return lines;
    }
    // Matches the beginning of a line only, so a test can name a message without its parameters.
    bool Logged(const std::string& start) const {
        for (const std::string& line : Log())
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
    // Answers the message box saying the words, and returns its text.
    std::string Answer(const std::string& words, int button) {
        // When no box turns up, the text returned says which words were missing, so an EXPECT_EQ
        // on the result fails with a readable reason.
        HWND box = ap::WaitForWindow(ap::MessageBoxSaying(words));
        if (!box) return "(no box saying: " + words + ")";
        // Read before the click, since the box and its text are gone afterwards.
        const std::string text = ap::MessageBoxText(box);
        ap::Click(box, button);
        return text;
    }
    // Makes the version file announce wizard 58 under the given file name. The studio version in
    // the reply is 5.0.17, the same one the studio-update offer shows as installed, so only the
    // wizard has something newer. The caller puts the file and its ".sig" on the service, or
    // leaves them out to test a refusal.
    void OfferNewerWizard(const std::string& file) {
        service.SetFaults("{\"/FarsendVersion.txt\": {\"reply\": \"WIZARDversion::58::WIZARDfname::" + file +
                          "::AppUpdateversion::5.0.17::AppUpdatefname::http://website/update.html::\"}}");
    }

    // A newer wizard whose download sends half and then waits.
    void OfferSlowUpdate(int stallSeconds) {
        // The signature covers the decoded program, not the container around it. The container and
        // signature are put in place before the version file announces them. The stall has to last
        // longer than the test needs to find the progress dialog and act on it.
        const std::string program = ReadText(Fixture("FarsendFixture-58"));
        service.PutFile("Slow.pkw", PkwContainerForTest(program));
        service.PutFile("Slow.pkw.sig", Publisher().SignHex(program));
        service.SetFaults("{\"/Slow.pkw\": {\"stall\": " + std::to_string(stallSeconds) +
                          "}, \"/FarsendVersion.txt\": {\"reply\": \"WIZARDversion::58::WIZARDfname::Slow.pkw::"
                          "AppUpdateversion::5.0.17::AppUpdatefname::http://website/u.html::\"}}");
    }

    StandIn service;
    std::string dir;
    // Owned handle of the running studio process, null between runs.
    HANDLE studio = nullptr;
};

// The wizard frame (message boxes share its caption), once it shows its name.
ap::WindowTest WizardNamed(const std::string& name) {
    // The name is captured by value because the returned test is kept and called after this
    // function has ended. Control 1010 holds the page name that the tests wait for.
    return [name](HWND w) { return ap::DialogCaptioned("Upload Your Mix")(w) && ap::ControlText(w, 1010) == name; };
}
// Accepts the wizard on any page. The caption alone would also match its message boxes, so the
// frame's button 1006, which the tests press to go on, has to be there as well.
const ap::WindowTest kWizard = [](HWND w) {
    return ap::DialogCaptioned("Upload Your Mix")(w) && GetDlgItem(w, 1006) != nullptr;
};
const ap::WindowTest kConnecting = ap::DialogWithControlText(1010, "Connecting...");

TEST_F(ProgramRun, StartUpToTheRadioWizardMessageByMessage) {
    // Three seconds of delay in the version reply keep the connecting popup on the screen long
    // enough to be found and pictured.
    service.SetFaults("{\"/FarsendVersion.txt\": {\"delay\": 3}}");
    Start({{"args", "/radio"}, {"performance", "1"}, {"mixname", "Late Set"}, {"decoy", "1"}});
    // The first programs of a fresh Wine session may take long to start.
    HWND popup = ap::WaitForWindow(kConnecting, 60000);
    ASSERT_TRUE(popup) << "the connecting popup";
    KeepScreenshot(popup, "program-connecting");
    HWND wizard = ap::WaitForWindow(WizardNamed("Login"));
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(ap::WaitUntilGone(kConnecting, 3000)) << "the popup goes when the wizard shows";
    KeepScreenshot(wizard, "program-radio-wizard");
    ap::Click(wizard, IDCANCEL);
    ASSERT_TRUE(Ended());
    // The order is part of the check. With the decoy switched on, each search for the studio
    // reaches the decoy first and the real window second, and there are two searches, so the
    // heartbeat pair appears twice before the run begins. Cancelling still sends the shutting-down
    // message before the wizard ends with 0.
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
    // Joined switches in mixed case are both recognised. The radio wizard comes first and is
    // refused for want of a performance; the run then goes on to the second wizard and does not
    // end there.
    Start({{"args", "/RADIO/MyHarbrel"}, {"performance", "0"}});
    EXPECT_EQ(Answer("record a performance", IDOK),
              "Sorry - you must first record a performance before you upload to Korvel Radio.");
    HWND wizard = ap::WaitForWindow(WizardNamed("Login"));
    ASSERT_TRUE(wizard) << "the My-Harbrel wizard's login";
    ap::Click(wizard, IDCANCEL);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(Logged("KorvelUpdateWizardShuttingDown"));
}

TEST_F(ProgramRun, WithoutASwitchNothingIsSentToTheStudio) {
    Start({{"args", "/debug"}});
    EXPECT_NE(Answer("component of the Korvel Application", IDOK).find("run Korvel and press the Export button"),
              std::string::npos);
    ASSERT_TRUE(Ended());
    // Not even a heartbeat is logged: the single line is the studio's own note that the process
    // ended.
    EXPECT_EQ(Log(), std::vector<std::string>{"the wizard ended 0"});
}

// The "pathname" setting is the studio program the wizard is told of, and its version decides
// whether the wizard runs. 4.0.19 and a file without a version are refused, 4.0.20 passes, so the
// lowest accepted version lies exactly between the first and last rows.
TEST_F(ProgramRun, TheVersionGate) {
    const struct {
        const char* fixture;
        bool runs;
    } cases[] = {{"VelmaroFixture-4.0.19", false}, {"VelmaroFixture-noversion", false}, {"VelmaroFixture-4.0.20", true}};
    // No studio-update offer for the newest studio version the service names.
    WriteSetting("Korvel Online", "AppUpdates", "NoReminderVersion", "5.0.17");
    for (const auto& c : cases) {
        // Logged searches the whole file, so the lines of the previous case have to go first.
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
        // The mix name is asked for only after the gate has let the run through, so this message
        // tells the two outcomes apart. The shutting-down message below is sent in both.
        EXPECT_EQ(Logged("KorvelExportGetName"), c.runs) << c.fixture;
        EXPECT_TRUE(Logged("KorvelUpdateWizardShuttingDown")) << c.fixture;
        EndRun();
    }
}

// Wizard version 57 in the reply triggers no self-update, so the studio update is the only offer.
// No to the download leads to the reminder question, and No to that stores the offered version,
// 5.0.18, although the question's text names 5.0.17. The wizard itself still opens after both
// answers.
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
    // In the first run the offer came before the wizard, so once the wizard is up a missing box
    // means that no offer was made.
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
    // A refusal would leave this box open and the run hanging. Clicking it away lets the remaining
    // checks report what the studio did receive.
    if (HWND box = ap::WaitForWindow(ap::MessageBoxSaying("You must download"), 15000)) {
        ADD_FAILURE() << "the update was refused";
        ap::Click(box, IDOK);
    }
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(ReadText(dir + "\\Farsend.exe") == program) << "the studio received the decoded program";
    bool signatureFetched = false;
    // The service numbers its requests from 1, so the last number equals the count.
    for (int n = 1; n <= service.RequestCount(); ++n)
        signatureFetched |= service.RequestLine(n) == "GET /Farsend.pkw.sig HTTP/1.1";
    EXPECT_TRUE(signatureFetched);
    const std::vector<std::string> log = Log();
    std::string handed;
    for (const std::string& line : log)
        if (line.rfind("KorvelGotUpdatedWizard", 0) == 0) handed = line;
    // The path itself differs between runs, so only the start of the message and the temporary
    // name's prefix are compared.
    EXPECT_EQ(handed.rfind("KorvelGotUpdatedWizard 2 \"", 0), 0u) << handed;
    EXPECT_NE(handed.find("\\mxn"), std::string::npos) << "a temporary file, in lower case: " << handed;
    EXPECT_TRUE(Logged("host answered shut down with 0"));
    EXPECT_TRUE(Logged("wizard replaced ok"));
    EXPECT_FALSE(Logged("KorvelExportGetName")) << "no wizard ran";
}

// From its check until the studio has been told of it, the downloaded
// program cannot be written, replaced or deleted; afterwards it can.
TEST_F(ProgramRun, TheCheckedUpdateCannotBeChangedBeforeItIsHandedOver) {
    // Uses the update check directly in the test's own process, without a studio, so the time
    // between check and handover can be held open as long as the block below lasts.
    const std::string program = ReadText(Fixture("FarsendFixture-58"));
    service.PutFile("Held.pkw", PkwContainerForTest(program));
    service.PutFile("Held.pkw.sig", Publisher().SignHex(program));
    OfferNewerWizard("Held.pkw");
    std::string local;
    {
        // The object keeps its hold on the file until it is destroyed, so its scope marks the
        // period in which changes must fail.
        CUpdateCheck check;
        ASSERT_TRUE(check.Downloaded());
        local = (const char*)check.LocalFile();
        EXPECT_TRUE(ReadText(local) == program) << "readers are let in";
        // The caller shares reading, writing and deleting, so the refusal can only come from how
        // the file is already held open.
        HANDLE writer = CreateFileA(local.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the checked bytes could be overwritten";
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        const std::string other = dir + "\\other.exe";
        WriteText(other, "not the checked program");
        // Replacing a file by a move is a separate route from writing into it, so it is tried as
        // well. Both this and the deletion below need delete access to the held file.
        EXPECT_FALSE(MoveFileExA(other.c_str(), local.c_str(), MOVEFILE_REPLACE_EXISTING)) << "replaced";
        EXPECT_FALSE(DeleteFileA(local.c_str()));
    }
    // The end of the check neither alters nor deletes the file; removing it is left to whoever
    // took it, here the next line.
    EXPECT_TRUE(ReadText(local) == program);
    EXPECT_TRUE(DeleteFileA(local.c_str())) << "released once the check is over";
}

// Five offers, each refused for another reason: Unsigned has no ".sig" file; BadSig has a genuine
// signature, but of another program; Older is correctly signed but is version 57; Broken lacks its
// last 40 bytes while its signature fits the whole program; Missing is announced but was not put
// on the service. The user gets the same message for each, and the studio is neither given a
// program nor asked for a mix.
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
        // Both the log and the handle from the previous offer have to be cleared, since the five
        // runs share one scratch folder.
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
    // Checked once after the loop, because the five runs name the same target and none may have
    // written it.
    EXPECT_FALSE(Exists(dir + "\\Farsend.exe"));
}

TEST_F(ProgramRun, ACancelledUpdateIsNotTaken) {
    // The download stops halfway for five seconds, which leaves time to find the dialog, take its
    // picture and press Cancel before the rest arrives.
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

// Closes the studio's window while the download is stalled. The wizard has to notice this by
// itself, take its popup down, end normally with 0 and leave out the handover even though the
// offered program is good.
TEST_F(ProgramRun, TheStudioGoingAwayEndsTheRun) {
    OfferSlowUpdate(4);
    Start({{"args", "/radio"}, {"update", dir + "\\Farsend.exe"}});
    ASSERT_TRUE(ap::WaitForWindow(ap::DialogCaptioned("Getting updates...")));
    ASSERT_TRUE(ap::FindWindowWhere(kConnecting));
    // Found by its class and not by its caption, so that none of the wizard's own windows can be
    // taken for it.
    HWND studioWindow = ap::FindWindowWhere([](HWND w) { return ap::ClassName(w) == "VelmaroStandInStudio"; });
    ASSERT_TRUE(studioWindow);
    PostMessageA(studioWindow, WM_CLOSE, 0, 0);
    // The close message is only posted, so the window may live on for a moment. The one-second
    // limit for the popup starts once it has really gone.
    const DWORD closed = GetTickCount();
    while (IsWindow(studioWindow) && GetTickCount() - closed < 10000) Sleep(10);
    ASSERT_FALSE(IsWindow(studioWindow));
    EXPECT_TRUE(ap::WaitUntilGone(kConnecting, 1000)) << "the popup goes within a second of the studio's window";
    ASSERT_TRUE(Ended());
    EXPECT_FALSE(Logged("KorvelGotUpdatedWizard")) << "nothing is handed to a studio that is gone";
    EXPECT_TRUE(Logged("the wizard ended 0"));
    EXPECT_FALSE(Exists(dir + "\\Farsend.exe"));
}

// The radio wizard run by the stand-in studio against the stand-in service,
// driven page by page: the requests in order, the export's bytes arriving
// at the service, the jump page opened through the browser stand-in.
const std::string kBrowserStandIn = Windows(BROWSER_STANDIN_EXE);

std::string Sha256Hex(const std::string& bytes) {
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    std::string hex;
    // The chain stops at the first call that fails and the result stays empty. Handles that were
    // opened are released below on either path, the hash before its provider.
    if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
        CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash) &&
        CryptHashData(hash, (const BYTE*)bytes.data(), (DWORD)bytes.size(), 0)) {
        BYTE digest[32];
        DWORD size = sizeof digest;
        if (CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0)) hex = ToHex(digest, size);
    }
    if (hash) CryptDestroyHash(hash);
    if (provider) CryptReleaseContext(provider, 0);
    return hex;
}

// What the stand-in studio writes for "export=pattern:N".
std::string StudioExport(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += (char)(i * 31 + 7);
    return bytes;
}


class RadioRun : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        // The base SetUp returns normally after a skip, so without this line the registry and
        // settings would be written for a test that does not run.
        if (IsSkipped()) return;
        // The service keeps counting across tests and runs, so a test looks only at requests from
        // this number on.
        firstRequest = service.RequestCount() + 1;
        browserLog = dir + "\\browser.log";
        SetEnvironmentVariableA("VELMARO_BROWSER_LOG", browserLog.c_str());
        const std::string command = "\"" + kBrowserStandIn + "\" %1";
        RegSetValueA(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", REG_SZ, command.c_str(), (DWORD)command.size());
        // Empty stored details make sure that what is saved at the end was typed in the run.
        WriteSetting("Korvel Online", "User", "Email", "");
        WriteSetting("Korvel Online", "User", "Password", "");
    }
    void StartRadio(const std::string& exportKind) {
        Start({{"args", "/radio"}, {"performance", "1"}, {"mixname", "Late Set"}, {"export", exportKind}});
    }
    // The pages of the requests since the test began ("isuser", "upRadio", ...).
    std::vector<std::string> Requests() const { return service.RequestPages(firstRequest); }
    // Gives the number of the first such request since firstRequest, or 0 when there was none; the
    // tests use 0 to show that a page was not asked for.
    int RequestNumber(const std::string& page) const { return service.RequestNumber(firstRequest, page); }
    HWND WaitForPage(const std::string& title) {
        HWND wizard = ap::WaitForWindow(WizardNamed(title), 60000);
        if (wizard) Sleep(200);  // the page's initialisation has run
        return wizard;
    }
    // Starts the run, keeps a picture of the login page, logs in and takes
    // the validation's answer (the service's word, shown in a box).
    bool StartAndLogIn(const std::string& exportKind, const char* email, const char* password) {
        StartRadio(exportKind);
        return LogIn(email, password);
    }
    // Fills in the login page and presses Next. Control ids are unique only within their own
    // window: 1006 is Next on the frame but the password field on the profile page, and 1011 is
    // Back on the frame but the description on a page. So fields are addressed through PageWith
    // and buttons through the frame. False means that the page or the service's "ok" did not come.
    bool LogIn(const char* email, const char* password) {
        HWND wizard = WaitForPage("Login");
        HWND page = wizard ? PageWith(wizard, 1017) : nullptr;
        if (!page) return false;
        KeepScreenshot(wizard, "radio-run-login");
        ap::SetControlText(page, 1019, email);
        ap::SetControlText(page, 1020, password);
        ap::Click(wizard, 1006);
        return Answer("ok", IDOK) == "ok";
    }
    // Upload on the describe page, and the validation's answer once more
    // after the export.
    bool PressUpload() {
        // The upload button is the frame's 1006 again. The box answered here comes only once the
        // export is done, because the login is validated a second time before the upload.
        HWND wizard = WaitForPage("Describe Your Mix");
        if (!wizard) return false;
        ap::Click(wizard, 1006);
        return Answer("ok", IDOK) == "ok";
    }

    // The files the studio was asked to export into, as it logged them.
    std::vector<std::string> ExportFiles() const {
        std::vector<std::string> files;
        for (const std::string& line : Log()) {
            // The logged text is a quoted list parted by tabs with the file first. The path is
            // what stands between the quote and the first tab: a line beginning KorvelDoExport 0
            // "C:\a.mp3, then a tab and the artist, yields C:\a.mp3.
            const size_t quote = line.find('"');
            if (line.rfind("KorvelDoExport ", 0) == 0 && quote != std::string::npos)
                files.push_back(line.substr(quote + 1, line.find('\t', quote) - quote - 1));
        }
        return files;
    }
    // The exports the wizard left behind in the temporary folder.
    std::vector<std::string> ExportFilesLeft() const {
        // Looks on the disk for each file the log names, so the run must have ended before an
        // empty result means that the wizard cleaned up.
        std::vector<std::string> left;
        for (const std::string& file : ExportFiles())
            if (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) left.push_back(file);
        return left;
    }

    int firstRequest = 0;
    std::string browserLog;
};

// The normal case from login to the opened web page. Only the answer of isuser is overridden; the
// other pages answer with the service's defaults. The email and password are typed in mixed case
// and have to arrive, and be stored, in lower case.
TEST_F(RadioRun, AReturningUserUploadsTheStudiosExport) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}}");
    ASSERT_TRUE(StartAndLogIn("pattern:5000", "DJ@Example.ORG", "SeCret1"));
    HWND wizard = WaitForPage("Describe Your Mix");
    ASSERT_TRUE(wizard);
    HWND describe = PageWith(wizard, 1011);
    ASSERT_TRUE(describe);
    EXPECT_EQ(ap::ControlText(describe, 1025), "Test Artist") << "the artist the service holds";
    EXPECT_EQ(ap::ControlText(describe, 1009), "Late Set") << "the studio's mix name";
    EXPECT_EQ(ap::ControlText(describe, 1027), "http://website/artists/test");
    ap::SetControlText(describe, 1011, "Line one\r\nLine two");
    KeepScreenshot(wizard, "radio-run-describe");
    ASSERT_TRUE(PressUpload()) << "the login is checked again after the export";
    HWND question = ap::WaitForWindow(ap::MessageBoxSaying("see your mix on Korvel Radio"), 60000);
    ASSERT_TRUE(question);
    KeepScreenshot(question, "radio-run-question");
    ap::Click(question, IDYES);
    ASSERT_TRUE(Ended());

    // The full list in order. The second isuser and validate pair is the login check made after
    // the export, just before the upload. Later checks rely on this list having one upRadio and
    // one getuserstatus.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"FarsendVersion", "isuser", "validate", "getuserstatus",
                                                    "getartistinfo", "cats", "gettracknum", "getuploaddir", "isuser",
                                                    "validate", "upRadio"}));
    const int upload = RequestNumber("upRadio");
    ASSERT_NE(upload, 0);
    const std::string exported = StudioExport(5000);
    // The fields have a fixed order with the file last. The size and hash stand for the contents,
    // so a byte that was lost, doubled or changed on the way shows up here.
    EXPECT_EQ(service.Fields(upload),
              (std::vector<std::string>{"form artist=Test Artist", "form url=http://website/artists/test",
                                        "form title=Late Set", "form email=dj@example.org",
                                        "form description=Line one\\r\\nLine two", "form category=Rock",
                                        "file userfile korvel.mp3 5000 " + Sha256Hex(exported)}));
    EXPECT_EQ(service.Fields(RequestNumber("getuserstatus")),
              (std::vector<std::string>{"form email=dj@example.org", "form password=secret1",
                                        "form auth_tag=auth_radio"}));
    EXPECT_STREQ(ReadSetting("Korvel Online", "User", "Email", ""), "dj@example.org");
    EXPECT_STREQ(ReadStoredPassword(), "secret1");
    std::string doExport;
    for (const std::string& line : Log())
        if (line.rfind("KorvelDoExport", 0) == 0) doExport = line;
    EXPECT_EQ(doExport.rfind("KorvelDoExport 0 \"", 0), 0u) << "format 0: " << doExport;
    // After the file come artist and title, then fields that are empty in this run, then the
    // closing quote.
    EXPECT_NE(doExport.find("\tTest Artist\tLate Set\t\t\t\""), std::string::npos) << doExport;
    // Comparing the whole log also shows that the browser was opened only once.
    EXPECT_EQ(ReadText(browserLog), "http://" + service.WebSiteHost() + "/cgi-bin/jump.cgi?id=radiowizard\n");
    ASSERT_EQ(ExportFiles().size(), 1u);
    EXPECT_EQ(ExportFilesLeft(), std::vector<std::string>{}) << "the export is removed once it went up";
}

// The service knows neither the email nor, for this zone, the account, and the terms come up for
// both reasons. The user then fills in a profile, looks at the site once, returns to the choice
// page and goes on to upload.
TEST_F(RadioRun, ANewUserInAnUnregisteredZoneAcceptsTheTermsTwice) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::notuser::\"}, "
                      "\"/upload/getuserstatus.html\": {\"reply\": \"KORVEL_UNREGISTERED_THIS_ZONE\"}}");
    ASSERT_TRUE(StartAndLogIn("pattern:3000", "new@example.org", "fresh1"));
    EXPECT_EQ(Answer("is not in our system", IDYES),
              "Currently the email 'new@example.org' is not in our system.\n\nWould you like to create a new profile "
              "for 'new@example.org'");
    // Each round waits until its dialog has gone. Otherwise the second round could find the first
    // dialog while it is still closing and count it twice.
    for (int time = 0; time < 2; ++time) {
        HWND terms = ap::WaitForWindow(ap::DialogCaptioned("Korvel Radio Terms of Use"));
        ASSERT_TRUE(terms) << "terms, time " << time;
        if (time == 0) KeepScreenshot(terms, "radio-run-terms");
        ap::Click(terms, IDYES);
        ASSERT_TRUE(ap::WaitUntilGone(ap::DialogCaptioned("Korvel Radio Terms of Use"), 10000));
    }
    HWND wizard = WaitForPage("User Profile");
    ASSERT_TRUE(wizard);
    HWND profile = PageWith(wizard, 1007);
    ASSERT_TRUE(profile);
    EXPECT_EQ(ap::ControlText(profile, 1019), "new@example.org");
    ap::SetControlText(profile, 1006, "fresh1");
    ap::SetControlText(profile, 1007, "DJ New");
    ap::SetControlText(profile, 1008, "http://djnew.example");
    KeepScreenshot(wizard, "radio-run-profile");
    ap::Click(wizard, 1006);
    EXPECT_EQ(Answer("djnew.example", IDOK), "djnew.example") << "the address without its prefix";
    wizard = WaitForPage("Profile Updated");
    ASSERT_TRUE(wizard);
    KeepScreenshot(wizard, "radio-run-choice");
    HWND choice = PageWith(wizard, 1086);
    ASSERT_TRUE(choice);
    // This button stands for visiting the site and 1085 below for going on to the upload. The
    // choice is carried out only when Next is pressed.
    SendMessageA(GetDlgItem(choice, 1086), BM_CLICK, 0, 0);
    ap::Click(wizard, 1006);
    const std::string site = "http://" + service.WebSiteHost() + "/radio/index.html?user=new@example.org\n";
    for (int i = 0; i < 100 && ReadText(browserLog) != site; ++i) Sleep(100);
    EXPECT_EQ(ReadText(browserLog), site) << "the radio's site for the user, once";
    EXPECT_EQ(WaitForPage("Profile Updated"), wizard) << "the wizard stays on the choice";
    SendMessageA(GetDlgItem(choice, 1085), BM_CLICK, 0, 0);
    ap::Click(wizard, 1006);
    wizard = WaitForPage("Describe Your Mix");
    ASSERT_TRUE(wizard);
    HWND describe = PageWith(wizard, 1011);
    ASSERT_TRUE(describe);
    EXPECT_EQ(ap::ControlText(describe, 1025), "DJ New");
    EXPECT_EQ(ap::ControlText(describe, 1027), "djnew.example");
    ASSERT_TRUE(PressUpload());
    ap::Click(ap::WaitForWindow(ap::MessageBoxSaying("see your mix on Korvel Radio"), 60000), IDNO);
    ASSERT_TRUE(Ended());

    EXPECT_EQ(Requests(), (std::vector<std::string>{"FarsendVersion", "isuser", "validate", "getuserstatus", "newuser",
                                                    "newuser", "cats", "gettracknum", "getuploaddir", "isuser",
                                                    "validate", "upRadio"}));
    // Two newuser posts follow each other directly, so the second is number zone + 1. The first
    // registers the zone with email and password alone; the second, sent to the address with a
    // trailing question mark, carries the artist name and creates the profile.
    const int zone = RequestNumber("newuser");
    EXPECT_EQ(service.RequestLine(zone), "POST /upload/newuser.html HTTP/1.1");
    EXPECT_EQ(service.Fields(zone), (std::vector<std::string>{"form email=new@example.org", "form password=fresh1",
                                                              "form id_page=radio"}));
    EXPECT_EQ(service.RequestLine(zone + 1), "POST /upload/newuser.html? HTTP/1.1");
    EXPECT_EQ(service.Fields(zone + 1),
              (std::vector<std::string>{"form password=fresh1", "form email=new@example.org",
                                        "form artist_name=DJ New", "form id_page=radio"}));
    EXPECT_EQ(service.Fields(RequestNumber("upRadio")).at(1), "form url=djnew.example") << "the URL without its prefix";
    // The log still holds just the one visit from the choice page, so nothing was added to it.
    EXPECT_EQ(ReadText(browserLog), site) << "No to the last question opens nothing";
}

// With a wrong password the service offers to mail it. After Yes and the confirmation the wizard
// is back on the login page and can be cancelled from there; no upload is attempted.
TEST_F(RadioRun, AWrongPasswordIsOfferedByMailAndTheWizardStaysOnTheLogin) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesbadpassword::\"}}");
    ASSERT_TRUE(StartAndLogIn("pattern:100", "dj@example.org", "wrong1"));
    EXPECT_EQ(Answer("your password is incorrect", IDYES),
              "This email 'dj@example.org' is already registered, but your password is incorrect.\n\nWould you like "
              "to have your password sent to dj@example.org?");
    EXPECT_EQ(Answer("An email has been sent", IDOK),
              "An email has been sent to 'dj@example.org' containing your login password. ");
    HWND wizard = WaitForPage("Login");
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(PageWith(wizard, 1017)) << "the login page is shown";
    ap::Click(wizard, IDCANCEL);
    ASSERT_TRUE(Ended());
    const int mail = RequestNumber("getpassword");
    ASSERT_NE(mail, 0);
    // The address goes in the query string here, unlike the login details elsewhere, which are
    // sent as form fields.
    EXPECT_EQ(service.Fields(mail), std::vector<std::string>{"query email=dj@example.org"});
    EXPECT_EQ(RequestNumber("upRadio"), 0);
    EXPECT_STREQ(ReadStoredPassword(), "wrong1") << "saved before it was checked";
}

TEST_F(RadioRun, AnExportThatWritesNothingIsNotUploaded) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}}");
    // Three ways an export can come to nothing. The second reports success but leaves an empty
    // file, so the file's size has to be looked at as well as the studio's answer. In the third
    // the file is gone, which has a message of its own.
    const struct {
        const char *kind, *words;
    } cases[] = {
        {"nothing", "could not export your mix"},    // the studio reports a failure
        {"pattern:0", "could not export your mix"},  // done, but the file is empty
        {"deleted", "Unable to create Real audio G2 file \n\nPlease Contact support@korvelonline.example"},
    };
    for (const auto& c : cases) {
        DeleteFileA((dir + "\\messages.log").c_str());
        // Three runs share this test, so the starting number moves along; with the old one,
        // RequestNumber would search earlier runs too.
        firstRequest = service.RequestCount() + 1;
        ASSERT_TRUE(StartAndLogIn(c.kind, "dj@example.org", "secret1")) << c.kind;
        ASSERT_TRUE(PressUpload()) << c.kind;
        HWND box = ap::WaitForWindow(ap::MessageBoxSaying(c.words), 60000);
        ASSERT_TRUE(box) << c.kind;
        // Both kinds with the same message share one picture name; "deleted", known by its first
        // letter, gets another.
        KeepScreenshot(box, std::string("radio-run-export-") + (c.kind[0] == 'd' ? "missing" : "failed"));
        ap::Click(box, IDOK);
        ASSERT_TRUE(Ended()) << c.kind;
        EXPECT_EQ(RequestNumber("upRadio"), 0) << c.kind;
        EXPECT_FALSE(ap::FindWindowWhere(ap::MessageBoxSaying("see your mix"))) << c.kind;
        EndRun();
    }
}

// Only the completion of the export the wizard asked for counts: one that
// comes from elsewhere while the login page shows, or a second one while the
// upload's question is up, neither ends the run nor uploads again.
TEST_F(RadioRun, OnlyTheAwaitedExportCompletionUploads) {
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}}");
    StartRadio("pattern:2000");
    ASSERT_TRUE(WaitForPage("Login"));
    // This window belongs to the wizard's process and receives the studio's messages. It is found
    // by its fixed title.
    HWND host = FindWindowA(nullptr, "This should never be seen");
    ASSERT_TRUE(host) << "the wizard's host window";
    // Sent rather than posted, so it has been handled once the send returns;
    // a handler that shows a box or uploads makes the send time out.
    const UINT completed = RegisterWindowMessageA("KorvelExportCompleted");
    DWORD_PTR reply = 0;
    // A non-zero result means that the wizard handled the message within five seconds. No export
    // has been asked for yet, so it must be dropped without a box, which the next line looks for.
    EXPECT_TRUE(SendMessageTimeoutA(host, completed, 1, 0, SMTO_NORMAL, 5000, &reply)) << "before any export";
    EXPECT_FALSE(ap::FindWindowWhere(ap::MessageBoxSaying("Unable to create")));
    ASSERT_TRUE(LogIn("dj@example.org", "secret1"));
    ASSERT_TRUE(PressUpload());
    HWND question = ap::WaitForWindow(ap::MessageBoxSaying("see your mix on Korvel Radio"), 60000);
    ASSERT_TRUE(question);
    // The real completion has already been used up by the upload now being asked about. A second
    // one must neither start another upload nor stay busy behind a box.
    EXPECT_TRUE(SendMessageTimeoutA(host, completed, 1, 0, SMTO_NORMAL, 5000, &reply)) << "a second completion";
    ap::Click(question, IDNO);
    ASSERT_TRUE(Ended()) << "a second question or upload";
    const std::vector<std::string> pages = Requests();
    // Counted over the whole run, since a second upload might also have begun after the question
    // was answered.
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "upRadio"), 1);
}

TEST_F(RadioRun, AResetDuringTheUploadShowsTheErrorAndAsksNothing) {
    // The connection is reset after 20,000 bytes, a tenth of the export, so the failure falls in
    // the middle of sending the file.
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}, "
                      "\"/upload/upRadio.html\": {\"reset_after\": 20000}}");
    ASSERT_TRUE(StartAndLogIn("pattern:200000", "dj@example.org", "secret1"));
    ASSERT_TRUE(PressUpload());
    HWND box = ap::WaitForWindow(ap::MessageBoxSaying("could not be uploaded"), 60000);
    ASSERT_TRUE(box);
    KeepScreenshot(box, "radio-run-upload-failed");
    ap::Click(box, IDOK);
    // The run ends after this one box. Had the question about seeing the mix followed, nobody
    // would have answered it and the wait would have failed.
    ASSERT_TRUE(Ended());
    EXPECT_EQ(ReadText(browserLog), "");
}

// The My-Harbrel wizard run by the stand-in studio against the stand-in
// service: the pages in turn, the two exports asked for one at a time, the
// preview's first bytes arriving at the service, the personal page opened
// through the browser stand-in.
class HarbrelRun : public RadioRun {
protected:
    void StartHarbrel(const char* performance, const std::string& exportKind) {
        Start({{"args", "/myharbrel"}, {"performance", performance}, {"mixname", "Late Set"}, {"export", exportKind}});
    }
    // Logs in on the login page (the validation's answer taken); the box
    // ticked when asked for.
    bool LogInHarbrel(const char* email, const char* password, bool createProfile = false,
                      const char* shot = nullptr) {
        HWND wizard = WaitForPage("Login");
        HWND page = wizard ? PageWith(wizard, 1017) : nullptr;
        if (!page) return false;
        ap::SetControlText(page, 1019, email);
        ap::SetControlText(page, 1020, password);
        if (createProfile) SendMessageA(GetDlgItem(page, 1017), BM_CLICK, 0, 0);
        if (shot) KeepScreenshot(wizard, shot);
        ap::Click(wizard, 1006);
        return Answer("ok", IDOK) == "ok";
    }
    // Picks the slot (0-based) on the slot page and presses Next.
    bool ChooseSlot(int slot, const char* shot = nullptr) {
        HWND wizard = WaitForPage("Choose a Slot for your Mix");
        HWND page = wizard ? PageWith(wizard, 1094) : nullptr;
        if (!page) return false;
        // Setting the selection by message sends the page no notification, so the slot counts
        // because the page reads the list when Next is pressed.
        SendMessageA(GetDlgItem(page, 1094), LB_SETCURSEL, (WPARAM)slot, 0);
        if (shot) KeepScreenshot(wizard, shot);
        ap::Click(wizard, 1006);
        return true;
    }
    // The export requests the stand-in studio logged: their wParam.
    std::vector<std::string> ExportRequests() const {
        std::vector<std::string> requests;
        // Takes the text between the 15 characters of "KorvelDoExport " and the next space, so a
        // line beginning "KorvelDoExport 65536 " gives "65536".
        for (const std::string& line : Log())
            if (line.rfind("KorvelDoExport ", 0) == 0) requests.push_back(line.substr(15, line.find(' ', 15) - 15));
        return requests;
    }
    std::string BeatnikNote() const {
        // Keeps two cases apart: "(none)" means that the key or value does not exist, an empty
        // string that it was written with nothing in it. One byte of the buffer is held back
        // because a registry string may come without its terminator.
        char text[512] = "(none)";
        DWORD size = sizeof text - 1;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Headspace\\Beatnik", 0, KEY_QUERY_VALUE, &key) == 0) {
            if (RegQueryValueExA(key, "RestartBrowser", nullptr, nullptr, (BYTE*)text, &size) == 0) text[size] = 0;
            RegCloseKey(key);
        }
        return text;
    }
    static std::string Slots(const std::string& songs) {
        // Each song is a line of title and two numbers parted by tabs. The callers write the tabs
        // and line ends as doubled backslashes, so they are still escapes when they reach the JSON
        // text and become real characters only when the service reads it.
        return "{\"/upload/isuser.html\": {\"reply\": \"MIXresult::yesgoodpassword::\"}, "
               "\"/upload/getsonglist.html\": {\"reply\": \"MIXsongs::" + songs + "::\"}}";
    }
};

TEST_F(HarbrelRun, AReturningUserUploadsThePreviewsFirstBytes) {
    // Slot 1 holds a song; slots 2 and 3 are empty.
    service.SetFaults(Slots("First Song\\t1.25\\t0.5\\nnone\\t0\\t0\\nnone\\t0\\t0\\n"));
    // Removes what an earlier run may have left, so that the note read at the end comes from this
    // one.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Headspace\\Beatnik");
    StartHarbrel("1", "pattern:100000");
    ASSERT_TRUE(LogInHarbrel("DJ@Example.ORG", "SeCret1", false, "harbrel-run-login"));
    HWND wizard = WaitForPage("Mix Info");
    ASSERT_TRUE(wizard) << "a returning user skips the profile pages";
    ap::Click(wizard, 1011);
    ASSERT_TRUE(WaitForPage("Login")) << "Back returns to the login";
    // Next is pressed without typing again: the login page has kept its contents after Back.
    ap::Click(wizard, 1006);
    ASSERT_EQ(Answer("ok", IDOK), "ok");
    wizard = WaitForPage("Mix Info");
    ASSERT_TRUE(wizard);
    HWND mix = PageWith(wizard, 1011);
    ASSERT_TRUE(mix);
    EXPECT_EQ(ap::ControlText(mix, 1007), "Test Artist") << "the artist the service holds";
    EXPECT_EQ(ap::ControlText(mix, 1009), "Late Set");
    ap::SetControlText(mix, 1011, "Two\r\nlines");
    SendMessageA(GetDlgItem(mix, 1010), CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"Techno");
    KeepScreenshot(wizard, "harbrel-run-mix-info");
    ap::Click(wizard, 1006);
    // Slots count from 0 here and in the posted field, so 2 is the third slot, an empty one. No
    // question about overwriting comes up.
    ASSERT_TRUE(ChooseSlot(2, "harbrel-run-slots"));
    HWND question = ap::WaitForWindow(ap::MessageBoxSaying("view your My Harbrel page"), 60000);
    ASSERT_TRUE(question);
    KeepScreenshot(question, "harbrel-run-question");
    ap::Click(question, IDYES);
    ASSERT_TRUE(Ended());

    EXPECT_EQ(ExportRequests(), (std::vector<std::string>{"65536", "196611"}))
        << "the preview, then the remixable version at the page's compression";
    const std::vector<std::string> pages = Requests();
    const int upload = RequestNumber("upFlat");
    ASSERT_NE(upload, 0);
    // The studio exports 100,000 bytes, but only the first 65,000 go up. The hash is taken over
    // that part of the pattern, so it also shows that the cut is made at the end and not at the
    // front.
    EXPECT_EQ(service.Fields(upload),
              (std::vector<std::string>{"form email=dj@example.org", "form password=secret1",
                                        "form artist=Test Artist", "form title=Late Set",
                                        "form description=Two\\r\\nlines", "form slot=2", "form category=Techno",
                                        "file userfile korvel.mp3 65000 " +
                                            Sha256Hex(StudioExport(100000).substr(0, 65000))}));
    EXPECT_EQ(RequestNumber("upRMF"), 0) << "the studio writes nothing for the remixable version";
    // Makes sure that stepping back three entries from the end stays within the list.
    ASSERT_GT(pages.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(pages.end() - 3, pages.end()),
              (std::vector<std::string>{"upFlat", "gen_mykelt_data", "getuserstatus"}));
    // Requests are numbered without gaps, so the last one is firstRequest + size - 1 and the last
    // but one, gen_mykelt_data, is firstRequest + size - 2.
    EXPECT_EQ(service.Fields(firstRequest + (int)pages.size() - 2), std::vector<std::string>{"form email=dj@example.org"});
    const std::string site = "http://" + service.WebSiteHost() + "/myharbrel/index.html?email=dj@example.org&rnd=";
    // The address ends in a value that changes with each run, so only the part before it is
    // compared.
    EXPECT_EQ(ReadText(browserLog).rfind(site, 0), 0u) << ReadText(browserLog);
    EXPECT_EQ(BeatnikNote(), "") << "no browser was running: the note is written, empty";
    ASSERT_EQ(ExportFiles().size(), 2u);
    EXPECT_EQ(ExportFilesLeft(), std::vector<std::string>{}) << "the exports are removed once the run is over";
}

// In none of the three cases does a usable file result, so no upload and no page refresh may be
// sent and the user is told why. A failed preview does not stop the run at once: the export list
// shows that the remixable version is still asked for after it.
TEST_F(HarbrelRun, WhenTheStudioExportsNothingNothingIsUploadedAndTheUserIsTold) {
    const struct {
        const char *performance, *exportKind, *words, *shot;
        std::vector<std::string> exports;
    } cases[] = {
        // No performance: the preview cannot be ticked, the remixable version is never written.
        {"0", "pattern:5000", "nothing was uploaded", "harbrel-run-nothing-sent", {"196611"}},
        // The studio fails the preview: the update is offered (No), nothing goes up.
        {"1", "nothing", "Export to the RealAudio G2 preview file failed", "harbrel-run-preview-failed",
         {"65536", "196611"}},
        // The studio keeps the preview open: it cannot be cut, and the whole export is no preview.
        {"1", "held:100000", "Export to the RealAudio G2 preview file failed", "harbrel-run-preview-not-cut",
         {"65536", "196611"}},
    };
    for (const auto& c : cases) {
        service.SetFaults(Slots("none\\t0\\t0\\n"));
        DeleteFileA((dir + "\\messages.log").c_str());
        firstRequest = service.RequestCount() + 1;
        StartHarbrel(c.performance, c.exportKind);
        ASSERT_TRUE(LogInHarbrel("dj@example.org", "secret1")) << c.shot;
        HWND wizard = WaitForPage("Mix Info");
        ASSERT_TRUE(wizard) << c.shot;
        ap::Click(wizard, 1006);
        ASSERT_TRUE(ChooseSlot(0)) << c.shot;
        HWND box = ap::WaitForWindow(ap::MessageBoxSaying(c.words), 60000);
        ASSERT_TRUE(box) << c.shot;
        KeepScreenshot(box, c.shot);
        // With a performance the box offers an update and is answered No; without one it only
        // informs and has just OK.
        ap::Click(box, c.performance[0] == '1' ? IDNO : IDOK);
        ASSERT_TRUE(Ended()) << c.shot;
        EXPECT_EQ(ExportRequests(), c.exports) << c.shot;
        for (const char* page : {"upFlat", "upRMF", "gen_mykelt_data"}) EXPECT_EQ(RequestNumber(page), 0) << c.shot;
        EXPECT_FALSE(ap::FindWindowWhere(ap::MessageBoxSaying("view your My Harbrel page"))) << c.shot;
        EXPECT_EQ(ReadText(browserLog), "") << c.shot;
        EndRun();
    }
}

// Slot 1 is the second one, shown to the user as Slot #2. After No the wizard stays where it is
// and no export has been asked for; after Yes the slot is cleared first and only then refilled.
TEST_F(HarbrelRun, AnOccupiedSlotIsClearedOnlyWhenTheUserAgrees) {
    service.SetFaults(Slots("First Song\\t1.25\\t0.5\\nSecond Song\\t0.5\\t0\\n"));
    StartHarbrel("1", "pattern:3000");
    ASSERT_TRUE(LogInHarbrel("dj@example.org", "secret1"));
    HWND wizard = WaitForPage("Mix Info");
    ASSERT_TRUE(wizard);
    ap::Click(wizard, 1006);
    ASSERT_TRUE(ChooseSlot(1));
    EXPECT_EQ(Answer("Are you sure", IDNO), "Are you sure you want to overwrite 'Second Song' in Slot #2?");
    ASSERT_TRUE(WaitForPage("Choose a Slot for your Mix")) << "No stays on the slot page";
    EXPECT_TRUE(ExportRequests().empty());
    // The selection is still on the same slot, so pressing Next alone brings the question back.
    ap::Click(wizard, 1006);
    HWND box = ap::WaitForWindow(ap::MessageBoxSaying("Are you sure"));
    ASSERT_TRUE(box);
    KeepScreenshot(box, "harbrel-run-overwrite");
    ap::Click(box, IDYES);
    ap::Click(ap::WaitForWindow(ap::MessageBoxSaying("view your My Harbrel page"), 60000), IDNO);
    ASSERT_TRUE(Ended());

    const int clear = RequestNumber("clearmyharbelslot");
    ASSERT_NE(clear, 0);
    EXPECT_EQ(service.Fields(clear), (std::vector<std::string>{"query email=dj@example.org", "query password=secret1",
                                                               "query slot=1"}));
    const std::vector<std::string> pages = Requests();
    // The clearing request's number less firstRequest is its place in the list. From there the
    // order is fixed: clear the slot, refresh the page data, get the upload folder for each
    // export, upload the preview, refresh again.
    EXPECT_EQ(std::vector<std::string>(pages.begin() + (clear - firstRequest), pages.end()),
              (std::vector<std::string>{"clearmyharbelslot", "gen_mykelt_data", "getuploaddir", "getuploaddir",
                                        "upFlat", "gen_mykelt_data"}));
    const std::vector<std::string> upload = service.Fields(RequestNumber("upFlat"));
    // The checks below read entries 5 and 7, so a shorter list has to stop the test here.
    ASSERT_EQ(upload.size(), 8u);
    EXPECT_EQ(upload[5], "form slot=1");
    EXPECT_EQ(upload[7], "file userfile korvel.mp3 3000 " + Sha256Hex(StudioExport(3000)))
        << "a preview shorter than the cut goes up whole";
    EXPECT_EQ(ReadText(browserLog), "") << "No to the last question opens nothing";
}

// Picks the file in the open-file dialog the page shows.
bool PickFile(const std::string& path) {
    HWND dialog = ap::WaitForWindow(ap::DialogCaptioned("Open"));
    if (!dialog) return false;
    // The file name field is combo box 1148 or edit box 1152, depending on the style of the
    // dialog. Whichever one exists gets the path.
    for (int id : {1148, 1152})
        if (HWND field = GetDlgItem(dialog, id)) SetWindowTextA(field, path.c_str());
    ap::Click(dialog, IDOK);
    return ap::WaitUntilGone(ap::DialogCaptioned("Open"), 10000);
}

// The longest route through this wizard: an unknown user agrees to the terms, fills in a profile
// with a picture, passes three custom tabs and a colour scheme, and reaches the choice page. There
// the personal page is refused until the account has been confirmed, and the user returns to the
// studio without uploading a mix.
TEST_F(HarbrelRun, ANewProfileWithAPictureTabsAndAScheme) {
    // An empty value shows as four colons in a row. The scheme name "Forest" is the one that must
    // appear selected on the scheme page.
    const std::string artist = "MIXuser::DJ New::MIXurl::::MIXcity::Leeds::MIXstate::::MIXcountry::UK::"
                               "MIXpicture_name::::MIXmyharbrel::Forest::";
    service.SetFaults("{\"/upload/isuser.html\": {\"reply\": \"MIXresult::notuser::\"}, "
                      "\"/upload/newuser.html\": {\"reply\": \"MIXresult::ok::userSendAuthEmail\"}, "
                      "\"/upload/getartistinfo.html\": {\"reply\": \"MIXresult::ok::" + artist + "\"}, "
                      "\"/upload/gettabinfo.html\": {\"reply\": \"MIXtab::<PRE>list\\nLinks\\n2\\na\\tb\\nc\\td\\n::\"}}");
    const std::string picture = dir + "\\Me.JPEG";
    WriteText(picture, std::string(3000, 'p'));
    StartHarbrel("1", "pattern:3000");
    ASSERT_TRUE(LogInHarbrel("new@example.org", "fresh1"));
    EXPECT_EQ(Answer("is not in our system", IDYES),
              "Currently the email 'new@example.org' is not in our system.\n\nWould you like to create a new profile "
              "for 'new@example.org'");
    HWND terms = ap::WaitForWindow(ap::DialogCaptioned("My Harbrel Terms of Use"));
    ASSERT_TRUE(terms);
    KeepScreenshot(terms, "harbrel-run-terms");
    ap::Click(terms, IDYES);
    HWND wizard = WaitForPage("Personal Info");
    ASSERT_TRUE(wizard);
    HWND profile = PageWith(wizard, 1032);
    ASSERT_TRUE(profile);
    ap::SetControlText(profile, 1006, "fresh1");
    ap::SetControlText(profile, 1032, "DJ New");
    ap::SetControlText(profile, 1033, "Leeds");
    SendMessageA(GetDlgItem(profile, 1035), CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"Canada");
    // Posted and not sent: the click opens a modal dialog, and a sent message would return only
    // after that dialog had closed, so PickFile would never get to fill it in.
    PostMessageA(GetDlgItem(profile, 1001), BM_CLICK, 0, 0);
    ASSERT_TRUE(PickFile(picture));
    KeepScreenshot(wizard, "harbrel-run-personal-info");
    ap::Click(wizard, 1006);
    EXPECT_EQ(Answer("An email has been sent", IDOK).rfind("An email has been sent to 'new@example.org'.", 0), 0u);
    for (const char* title : {"Custom TAB 1", "Custom TAB 2", "Custom TAB 3"}) {
        wizard = WaitForPage(title);
        ASSERT_TRUE(wizard) << title;
        // Index 11 is the digit at the end of the title, so only the first tab is pictured.
        if (title[11] == '1') KeepScreenshot(wizard, "harbrel-run-custom-tab");
        ap::Click(wizard, 1006);
    }
    wizard = WaitForPage("Choose a Color Scheme");
    ASSERT_TRUE(wizard);
    HWND scheme = PageWith(wizard, 1052);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(ap::ControlText(scheme, 1036), "Forest") << "the scheme the service holds";
    KeepScreenshot(wizard, "harbrel-run-scheme");
    ap::Click(wizard, 1006);
    wizard = WaitForPage("Profile Updated");
    ASSERT_TRUE(wizard);
    KeepScreenshot(wizard, "harbrel-run-profile-updated");
    HWND choice = PageWith(wizard, 1087);
    ASSERT_TRUE(choice);
    // The account not confirmed yet: the page is not opened, the wizard stays.
    service.SetFaults("{\"/upload/getuserstatus.html\": {\"reply\": \"KORVEL_WAITING\"}}");
    SendMessageA(GetDlgItem(choice, 1086), BM_CLICK, 0, 0);
    ap::Click(wizard, 1006);
    EXPECT_EQ(Answer("Before you can view", IDOK),
              "Before you can view your My Harbrel page, you must click through\nthe authorization email sent to "
              "'new@example.org'.");
    EXPECT_EQ(WaitForPage("Profile Updated"), wizard);
    EXPECT_EQ(ReadText(browserLog), "");
    SendMessageA(GetDlgItem(choice, 1087), BM_CLICK, 0, 0);
    // Taken just before the last click, so the comparison after the run covers only what returning
    // to the studio causes.
    const int beforeReturn = service.RequestCount();
    ap::Click(wizard, 1006);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(service.RequestCount(), beforeReturn) << "returning to the studio sends nothing";

    std::vector<std::string> steps;
    const std::vector<std::string> pages = Requests();
    // Keeps the pages that build the profile and leaves out the login and other requests, so the
    // list below shows just the order of these steps.
    for (const std::string& page : pages)
        if (page == "newuser" || page == "upPic" || page == "gen_mykelt_data" || page == "gettabinfo" ||
            page == "getartistinfo" || page == "submittab" || page == "getuserstatus")
            steps.push_back(page);
    EXPECT_EQ(steps, (std::vector<std::string>{"newuser", "upPic", "gen_mykelt_data", "getartistinfo", "gettabinfo",
                                               "gettabinfo", "gettabinfo", "getartistinfo", "submittab", "submittab",
                                               "submittab", "newuser", "gen_mykelt_data", "getuserstatus"}))
        << "an unknown user is not asked about the zone; the status is asked before the page would open";
    // The first newuser is the profile itself. A later one, after the tabs, carries only the email
    // and the chosen scheme.
    const int profilePost = RequestNumber("newuser");
    const std::vector<std::string> fields = service.Fields(profilePost);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], "form password=fresh1");
    EXPECT_EQ(fields[2], "form artist_name=DJ New");
    EXPECT_EQ(fields[5], "form id_page=myharbrel");
    EXPECT_EQ(fields[4], "form country=Canada");
    EXPECT_EQ(fields[6], "form state=--") << "outside the USA";
    // The type sent is "peg", the last three letters of "Me.JPEG" in lower case, while the name
    // keeps its own spelling. The picture goes up under the same fixed file name as a mix.
    EXPECT_EQ(service.Fields(RequestNumber("upPic")),
              (std::vector<std::string>{"form email=new@example.org", "form password=fresh1", "form image_type=peg",
                                        "form image_name=Me.JPEG",
                                        "file userfile korvel.mp3 3000 " + Sha256Hex(std::string(3000, 'p'))}));
    // The three tab posts are followed directly by the scheme's newuser and by gen_mykelt_data, so
    // those two are found at firstTab + 3 and firstTab + 4.
    const int firstTab = RequestNumber("submittab");
    EXPECT_EQ(service.Fields(firstTab),
              (std::vector<std::string>{"form email=new@example.org", "form password=fresh1", "form tab=0",
                                        "form data=list\\nLinks\\n2\\na\tb\\nc\td\\n"}));
    EXPECT_EQ(service.Fields(firstTab + 3), (std::vector<std::string>{"form email=new@example.org",
                                                                      "form mykeltstyle=forest"}));
    EXPECT_EQ(service.Fields(firstTab + 4), (std::vector<std::string>{"form email=new@example.org",
                                                                      "form mykeltstyle=forest",
                                                                      "form email=new@example.org"}));
}

}  // namespace
