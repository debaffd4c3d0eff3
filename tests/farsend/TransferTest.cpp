// Transfers against the stand-in web service (tools/standin-service.py),
// which the test fixture starts on loopback addresses, port 80.
#include "ImplodeEncoder.h"
#include "StandIn.h"
#include "TestFiles.h"
#include "farsend/HttpDownload.h"
#include "farsend/HttpFormPost.h"
#include "farsend/HttpGet.h"
#include "farsend/HttpStreamPost.h"
#include "farsend/Multipart.h"
#include "farsend/PkwContainer.h"
#include "farsend/WebQuery.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace farsendtest;

// A progress dialog stand-in that presses Cancel while the worker waits at
// a chosen step, so that cancel lands exactly there.
enum class CancelAt { Never, Connecting, Opened, Closing };
// The factory that makes the dialog takes no arguments, so the chosen step reaches FakeProgress
// through this global. Set it before Execute. SetUp puts it back to Never, so a value left by one
// test does not reach the next.
CancelAt g_cancelAt = CancelAt::Never;

// Two events join the worker and the thread that pumps messages. The worker stops in Block and
// sets m_reached; PumpMessages sees that and returns TRUE, which is the Cancel press; the
// PumpMessages call after that sets m_release, and the worker goes on with the cancel already
// noted. This works only if PumpMessages runs on another thread than the setters, since Block
// holds its own thread.
class FakeProgress : public CTransferProgress {
public:
    // Both events are manual-reset and start unset. Once m_release is set it stays set, so a later
    // Block in the same transfer passes straight through instead of waiting again.
    FakeProgress()
        : m_reached(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    // The worker must be out of Block by now, because the events it waits on are closed here.
    ~FakeProgress() override {
        CloseHandle(m_reached);
        CloseHandle(m_release);
    }
    // Only the first 13 characters, "Connecting to", are compared, so whatever follows them in the
    // caption does not matter. A change of that wording in the transfer code would leave the
    // Connecting step unnoticed and the cancel would never be pressed.
    void SetCaption(const char* text) override {
        if (g_cancelAt == CancelAt::Connecting && strncmp(text, "Connecting to", 13) == 0) Block();
    }
    // The same prefix match over 18 characters, this time on the status line rather than the
    // caption.
    void SetStatus(const char* text) override {
        if (g_cancelAt == CancelAt::Closing && strncmp(text, "Closing connection", 18) == 0) Block();
    }
    // The range call serves as the mark for Opened, whatever its value.
    // CancelBeforeAndAfterTheOpen relies on the service having logged the request by then.
    void SetRange(DWORD) override {
        if (g_cancelAt == CancelAt::Opened) Block();
    }
    void SetPos(DWORD) override {}
    // The wait of 0 ms is a poll, so the pumping thread never stops here. Calls before the worker
    // reaches its step return FALSE, the first one after it returns TRUE, and later ones return
    // FALSE and set m_release. Releasing in the same call that returns TRUE would let the worker
    // run on before the caller has acted on the cancel.
    BOOL PumpMessages() override {
        if (!m_cancelled && WaitForSingleObject(m_reached, 0) == WAIT_OBJECT_0) {
            m_cancelled = true;
            return TRUE;
        }
        if (m_cancelled) SetEvent(m_release);  // the caller has set its flag by now
        return FALSE;
    }

private:
    // The order matters: m_reached has to be set before the wait, or PumpMessages would never
    // report the cancel. The 10-second limit lets the worker go on if nobody pumps, so that a test
    // fails rather than hangs.
    void Block() {
        SetEvent(m_reached);
        WaitForSingleObject(m_release, 10000);
    }
    HANDLE m_reached, m_release;
    // Only PumpMessages reads or writes this, so it needs no lock as long as one thread does the
    // pumping.
    bool m_cancelled = false;
};

// Each call gives a fresh object, with its events unset, so one dialog's cancel does not carry
// over to the next. No pointer is kept here; the object belongs to the caller.
CTransferProgress* MakeFakeProgress() { return new FakeProgress; }

// Each test starts with no faults, no cancel step and the fake dialog in place. Faults are kept by
// the service and the factory by the transfer code, so both outlast a test object and have to be
// put back.
class Transfers : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so a machine without
        // the service reports skipped tests, not failed ones.
        if (!service.Ready()) GTEST_SKIP() << "the stand-in service is not running (VELMARO_STANDIN_DIR)";
        service.SetFaults("{}");
        g_cancelAt = CancelAt::Never;
        // The call hands back the factory it replaces. TearDown installs that one again, so that
        // tests outside this fixture do not get the fake dialog.
        previousFactory = SetTransferProgressFactory(MakeFakeProgress);
        dir = Slashes(testsupport::ScratchDir("transfers"));
    }
    void TearDown() override {
        SetTransferProgressFactory(previousFactory);
        service.SetFaults("{}");
    }

    // One client is shared by all tests of the fixture, so the request count runs on from test to
    // test. Tests therefore take RequestCount() as the number of the newest request, or compare it
    // with a count taken earlier, and never expect an absolute value.
    static StandIn service;
    TransferProgressFactory previousFactory = nullptr;
    std::string dir;
};

StandIn Transfers::service;

// Expected bodies are put together by hand: the preamble, then for each part kOpen, its headers,
// an empty line, the value and CRLF, and kClose at the end. The boundary and preamble strings come
// from the code under test, so the tests pin the layout around them and not their text.
const std::string kOpen = std::string("--") + kMultipartBoundary + "\r\n";
const std::string kClose = std::string("--") + kMultipartBoundary + "--\r\n";
const std::string kPreamble = kMultipartPreamble;

TEST_F(Transfers, FormPostBodiesHeadersAndReply) {
    struct Case {
        std::vector<FormField> fields;
        std::string body;
    };
    // With no fields the body is still the preamble and the closing line. In the second case the
    // line break inside "about" has to go out unchanged, neither escaped nor doubled.
    const Case cases[] = {
        {{}, kPreamble + kClose},
        {{{"email", "me@example.org"}, {"about", "line one\r\nline two"}},
         kPreamble + kOpen + "Content-Disposition: form-data; name=\"email\"\r\n\r\nme@example.org\r\n" + kOpen +
             "Content-Disposition: form-data; name=\"about\"\r\n\r\nline one\r\nline two\r\n" + kClose},
    };
    for (const Case& c : cases) {
        CHttpFormPost post(service.UploadHost().c_str(), "upload/getuserstatus.html");
        for (const FormField& f : c.fields) post.AddField(f.name, f.value);
        EXPECT_EQ(post.Send(), 1);
        EXPECT_STREQ(post.GetReply(), "MIXresult::ok::");
        // The post has just finished and nothing else talks to the service, so the newest entry in
        // its log is this request.
        const int n = service.RequestCount();
        EXPECT_EQ(service.RequestLine(n), "POST /upload/getuserstatus.html HTTP/1.1");
        EXPECT_EQ(service.Body(n), c.body);
        // The length covers the whole body, preamble and closing line included, not just the field
        // values.
        EXPECT_EQ(service.Header(n, "Content-Length"), std::to_string(c.body.size()));
        // These header values are compared byte for byte, unusual spellings included, so tidying
        // one in the client makes this test fail.
        EXPECT_EQ(service.Header(n, "User-Agent"), "Korvel Technoligies..");
        EXPECT_EQ(service.Header(n, "Referer"), "http://" + service.WebSiteHost() + "/");
        EXPECT_EQ(service.Header(n, "Content-type"), MultipartContentType());
        EXPECT_EQ(service.Header(n, "Accept-Encoding"), "gzip,dflate");
        EXPECT_EQ(service.Header(n, "Accept-Language"), "en-us");
    }
}

TEST_F(Transfers, FormPostThatFailsLeavesTheReplyEmpty) {
    service.SetFaults(R"({"/upload/getuserstatus.html": {"reset": true}})");
    CHttpFormPost post(service.UploadHost().c_str(), "upload/getuserstatus.html");
    post.AddField("email", "me@example.org");
    // Send returns 1 here just as it does for a post that went through. The empty reply is what
    // tells the two apart.
    EXPECT_EQ(post.Send(), 1);
    EXPECT_TRUE(post.GetReply().IsEmpty());
}

TEST_F(Transfers, StreamedUploadsAreSentWhole) {
    // The sizes take in an empty file, 1024 bytes and one byte more, and 5000 bytes, which is four
    // times 1024 plus 904. A lost, repeated or padded piece at such an edge changes the body
    // compared below.
    for (size_t size : {0u, 1024u, 1025u, 5000u}) {
        SCOPED_TRACE(size);
        const std::string file = dir + "\\mix.rm", content = Pattern(size);
        WriteText(file, content);
        CHttpStreamPost post(service.UploadHost().c_str(), "upload/upRadio.html");
        post.AddField("email", "me@example.org");
        post.AddField("title", "Two\r\nLines");
        post.SetFile(file.c_str(), "mixfile");
        post.SetTitle("Uploading");
        post.Execute();
        EXPECT_EQ(post.GetResult(), kTransferFinished) << post.GetErrorText();
        EXPECT_STREQ(post.GetErrorText(), kTransferDoneText);
        EXPECT_STREQ(post.GetReply(), "MIXresult::ok::");
        const int n = service.RequestCount();
        // The file on disk is mix.rm, yet its part must say korvel.mp3 and audio/mpeg: the local
        // name and extension are not passed on. The expected text also fixes the order, fields as
        // added and then the file.
        const std::string expected = kPreamble + kOpen + "Content-Disposition: form-data; name=\"email\"\r\n\r\nme@example.org\r\n" +
                                     kOpen + "Content-Disposition: form-data; name=\"title\"\r\n\r\nTwo\r\nLines\r\n" + kOpen +
                                     "Content-Disposition: form-data; name=\"mixfile\"; filename=\"korvel.mp3\"\r\n"
                                     "Content-Type: audio/mpeg\r\n\r\n" + content + "\r\n" + kClose;
        EXPECT_EQ(service.RequestLine(n), "POST /upload/upRadio.html HTTP/1.1");
        EXPECT_EQ(service.Body(n), expected);
        EXPECT_EQ(service.Header(n, "Content-Length"), std::to_string(expected.size()));
        EXPECT_EQ(service.Header(n, "User-Agent"), "Korvel Technoligies..");
        EXPECT_EQ(service.Header(n, "Content-type"), MultipartContentType());
        EXPECT_EQ(service.Header(n, "Referer"), "") << "streamed posts send no Referer";
        const std::vector<std::string> fields = service.Fields(n);
        // An ASSERT, not an EXPECT, because the lines below index into the vector and must not run
        // when entries are missing.
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0], "form email=me@example.org");
        // The service's line for a file ends in one more word after the last space, which rfind
        // cuts off. For size 1025, what remains must be "file mixfile korvel.mp3 1025".
        EXPECT_EQ(fields[2].substr(0, fields[2].rfind(' ')), "file mixfile korvel.mp3 " + std::to_string(size));
    }
}

TEST_F(Transfers, StreamedPostWithoutAFile) {
    CHttpStreamPost post(service.UploadHost().c_str(), "upload/upPic.html");
    post.AddField("id", "7");
    post.Execute();
    EXPECT_EQ(post.GetResult(), kTransferFinished) << post.GetErrorText();
    const int n = service.RequestCount();
    // There is one CRLF more than in a form post: the first ends the value "7", and the second is
    // the one that otherwise follows the file's bytes and is sent even without a file.
    // Content-Length counts it too.
    const std::string expected = kPreamble + kOpen + "Content-Disposition: form-data; name=\"id\"\r\n\r\n7\r\n\r\n" + kClose;
    EXPECT_EQ(service.Body(n), expected);
    EXPECT_EQ(service.Header(n, "Content-Length"), std::to_string(expected.size()));
}

TEST_F(Transfers, StreamedUploadFailures) {
    {
        CHttpStreamPost post(service.UploadHost().c_str(), "upload/upRadio.html");
        post.SetFile((dir + "\\missing.rm").c_str(), "mixfile");
        // Counting before and after shows that the missing file is noticed before any request goes
        // out.
        const int before = service.RequestCount();
        post.Execute();
        EXPECT_EQ(post.GetResult(), kTransferFailed) << "an unreadable file never counts as sent";
        EXPECT_EQ(service.RequestCount(), before) << "nothing was sent";
    }
    {
        CHttpStreamPost post("nosuchhost.invalid", "upload/upRadio.html");
        post.AddField("id", "7");
        post.Execute();
        EXPECT_EQ(post.GetResult(), kTransferHostNotFound) << post.GetErrorText();
    }
    // The service took the bytes but answered with an error page: the
    // upload did not land.
    for (const char* status : {"404", "500"}) {
        // For "404" this builds {"/upload/upRadio.html": {"status": 404}}. The status is kept as
        // text because the same string is looked for in the error message below.
        service.SetFaults(std::string("{\"/upload/upRadio.html\": {\"status\": ") + status + "}}");
        const std::string file = dir + "\\refused.rm";
        WriteText(file, Pattern(3000));
        CHttpStreamPost post(service.UploadHost().c_str(), "upload/upRadio.html");
        post.SetFile(file.c_str(), "mixfile");
        post.Execute();
        EXPECT_EQ(post.GetResult(), kTransferFailed) << status;
        EXPECT_NE(std::string(post.GetErrorText()).find(status), std::string::npos) << (const char*)post.GetErrorText();
        service.SetFaults("{}");
    }
}

// The download's local file; a new name each time.
std::string LocalFile(const std::string& dir, const char* name) { return dir + "\\" + name; }

TEST_F(Transfers, DownloadWritesTheFileAndReportsSuccess) {
    const std::string content = Pattern(10000);
    service.PutFile("Farsend.exe", content);
    service.PutFile("empty.exe", "");
    // Both rounds write to the same local file. The empty download comes second, so it also has to
    // clear away the 10000 bytes left by the first.
    for (const char* remote : {"Farsend.exe", "/empty.exe"}) {
        CHttpDownload download;
        download.SetHost(service.DownloadHost().c_str());
        const std::string local = LocalFile(dir, "new.exe");
        download.SetRequest(local.c_str(), remote);
        download.SetTitle("Getting updates...");
        download.Execute();
        EXPECT_EQ(download.GetResult(), kTransferFinished) << download.GetErrorText();
        EXPECT_STREQ(download.GetErrorText(), kTransferDoneText);
        EXPECT_EQ(ReadText(local), strcmp(remote, "Farsend.exe") == 0 ? content : "");
        const int n = service.RequestCount();
        EXPECT_EQ(service.Header(n, "User-Agent"), "Upload Your Mix");
    }
    EXPECT_EQ(service.RequestLine(service.RequestCount()), "GET //empty.exe HTTP/1.1") << "a path with a slash doubles it";
}

TEST_F(Transfers, PackedDownloadIsUnpackedOnArrival) {
    std::string plain;
    for (int i = 0; i < 500; ++i) plain += "new wizard build " + std::to_string(i % 13) + "\r\n";
    const std::string container = PkwContainerForTest(plain);
    service.PutFile("Farsend.PKW", container);
    // Without its last 20 bytes the container cannot be unpacked. It must still be recognised as
    // packed: taken for a plain file, it would arrive whole and count as a success.
    service.PutFile("Broken.pkw", container.substr(0, container.size() - 20));

    CHttpDownload good;
    good.SetHost(service.DownloadHost().c_str());
    const std::string local = LocalFile(dir, "unpacked.exe");
    good.SetRequest(local.c_str(), "Farsend.PKW");
    good.Execute();
    EXPECT_EQ(good.GetResult(), kTransferFinished) << good.GetErrorText();
    EXPECT_EQ(ReadText(local), plain);

    CHttpDownload broken;
    broken.SetHost(service.DownloadHost().c_str());
    const std::string brokenLocal = LocalFile(dir, "broken.exe");
    broken.SetRequest(brokenLocal.c_str(), "Broken.pkw");
    // The packed copy goes to the temporary folder: a broken container leaves
    // nothing there, and a temporary folder that cannot be written fails the
    // download without leaving its file.
    char savedTmp[1024] = {}, savedTemp[1024] = {};
    // The buffers start zeroed, so a variable that is not set leaves an empty string, which the
    // restore further down turns into a removal.
    GetEnvironmentVariableA("TMP", savedTmp, sizeof savedTmp);
    GetEnvironmentVariableA("TEMP", savedTemp, sizeof savedTemp);
    const std::string temp = dir + "\\temp";
    CreateDirectoryA(temp.c_str(), nullptr);
    // Windows looks at TMP before TEMP when it picks the temporary folder, so both are redirected.
    // The new folder starts empty, and any .tmp file found in it later comes from this download.
    SetEnvironmentVariableA("TMP", temp.c_str());
    SetEnvironmentVariableA("TEMP", temp.c_str());
    broken.Execute();
    EXPECT_EQ(broken.GetResult(), kTransferFailed);
    EXPECT_FALSE(Exists(brokenLocal));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((temp + "\\*.tmp").c_str(), &found);
    // No match is the passing case. The message is built only on failure, when the search has
    // filled in the file name.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left in the temporary folder: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);

    const std::string missingTemp = dir + "\\no-such-temp";
    SetEnvironmentVariableA("TMP", missingTemp.c_str());
    SetEnvironmentVariableA("TEMP", missingTemp.c_str());
    // The first run left its unpacked file at this path, so the check below also demands that a
    // failed run removes an older good file.
    good.Execute();
    // The environment belongs to the whole process, so later tests would inherit the missing
    // folder. Passing null deletes the variable, which puts back "not set" rather than an empty
    // value.
    SetEnvironmentVariableA("TMP", savedTmp[0] ? savedTmp : nullptr);
    SetEnvironmentVariableA("TEMP", savedTemp[0] ? savedTemp : nullptr);
    EXPECT_EQ(good.GetResult(), kTransferFailed) << good.GetErrorText();
    EXPECT_FALSE(Exists(local));
}

TEST_F(Transfers, DownloadFailuresLeaveNoFile) {
    service.PutFile("Farsend.exe", Pattern(9000));
    struct Case {
        const char* what;
        const char* faults;
        const char* host;  // null: the download host
        const char* localName;
        int result;
    };
    // Each case has its own local name, so a file left by one case cannot be blamed on another.
    // The last target lies in a folder that does not exist, so it fails on the local side while
    // the service behaves normally.
    const Case cases[] = {
        {"error page 404", R"({"/Farsend.exe": {"status": 404}})", nullptr, "a.exe", kTransferFailed},
        {"error page 500", R"({"/Farsend.exe": {"status": 500}})", nullptr, "b.exe", kTransferFailed},
        {"missing file", "{}", nullptr, "c.exe", kTransferFailed},
        {"short body", R"({"/Farsend.exe": {"truncate": 3000}})", nullptr, "d.exe", kTransferFailed},
        {"stall, then a short body", R"({"/Farsend.exe": {"stall": 1}})", nullptr, "s.exe", kTransferFailed},
        {"host that does not resolve", "{}", "nosuchhost.invalid", "e.exe", kTransferHostNotFound},
        {"unwritable target", "{}", nullptr, "no\\such\\folder\\f.exe", kTransferFailed},
    };
    for (const Case& c : cases) {
        service.SetFaults(c.faults);
        CHttpDownload download;
        download.SetHost(c.host ? c.host : service.DownloadHost().c_str());
        const std::string local = LocalFile(dir, c.localName);
        // The label "missing file" does more than name its case: it selects a remote name that was
        // never put on the service. Rewording it in the table would turn that case into an
        // ordinary download.
        download.SetRequest(local.c_str(), strcmp(c.what, "missing file") == 0 ? "Nothing.exe" : "Farsend.exe");
        download.Execute();
        EXPECT_EQ(download.GetResult(), c.result) << c.what << ": " << (const char*)download.GetErrorText();
        EXPECT_STRNE(download.GetErrorText(), kTransferDoneText) << c.what;
        EXPECT_FALSE(Exists(local)) << c.what;
    }
}

// A reset connection gives 4 where the Internet layer reports 12031, or 5
// where it reports another error (Wine's reports are recorded in the note).
TEST_F(Transfers, ResetConnection) {
    service.PutFile("Farsend.exe", Pattern(9000));
    service.SetFaults(R"({"/Farsend.exe": {"reset": true}})");
    CHttpDownload download;
    download.SetHost(service.DownloadHost().c_str());
    const std::string local = LocalFile(dir, "reset.exe");
    download.SetRequest(local.c_str(), "Farsend.exe");
    download.Execute();
    EXPECT_TRUE(download.GetResult() == kTransferConnectionReset || download.GetResult() == kTransferFailed)
        << download.GetResult();
    // Since the check accepts two results, the one that really came is printed to the test output.
    printf("reset connection: result %d, \"%s\"\n", download.GetResult(), (const char*)download.GetErrorText());
    EXPECT_FALSE(Exists(local));
}

TEST_F(Transfers, CancelBeforeAndAfterTheOpen) {
    service.PutFile("Farsend.exe", Pattern(9000));
    for (CancelAt at : {CancelAt::Connecting, CancelAt::Opened}) {
        g_cancelAt = at;
        const int before = service.RequestCount();
        CHttpDownload download;
        download.SetHost(service.DownloadHost().c_str());
        const std::string local = LocalFile(dir, "cancel.exe");
        download.SetRequest(local.c_str(), "Farsend.exe");
        download.Execute();
        EXPECT_EQ(download.GetResult(), kTransferCancelled);
        EXPECT_STREQ(download.GetErrorText(), kTransferCancelledText);
        EXPECT_FALSE(Exists(local));
        // Held at Connecting, the worker is cancelled before anything reaches the service, so the
        // count stays the same. Held at Opened, the request is already logged and counts as 1, yet
        // the file must be absent all the same.
        EXPECT_EQ(service.RequestCount() - before, at == CancelAt::Connecting ? 0 : 1);
    }
}

TEST_F(Transfers, CancelledStreamedUploadSendsNoReply) {
    g_cancelAt = CancelAt::Opened;
    const std::string file = dir + "\\big.rm";
    WriteText(file, Pattern(100000));
    CHttpStreamPost post(service.UploadHost().c_str(), "upload/upRadio.html");
    post.SetFile(file.c_str(), "mixfile");
    post.Execute();
    EXPECT_EQ(post.GetResult(), kTransferCancelled);
    EXPECT_TRUE(post.GetReply().IsEmpty());
}

TEST_F(Transfers, QueriesBuildTheirRequestAndReadTheReply) {
    CWebQuery query(service.UploadHost().c_str(), "/upload/isuser.html?");
    query.AddParam("password", "pa ss&#1");
    query.AddParam("email", "me@example.org");
    query.AddReplyKey("MIXresult::");
    query.AddReplyKey("MIXuser::");
    query.AddReplyKey("MIXurl::");
    EXPECT_EQ(query.Run(), 1);
    EXPECT_STREQ(query.GetReplyValue("MIXresult::"), "ok");
    EXPECT_STREQ(query.GetReplyValue("MIXuser::"), "Test Artist");
    const int n = service.RequestCount();
    // Space, & and # are escaped as %20, %26 and %23, while @ and the dot stay as they are.
    // Parameters keep the order they were added in, and each ends in &, the last one too. The path
    // already starts with a slash, which gives the double slash.
    EXPECT_EQ(service.RequestLine(n), "GET //upload/isuser.html?password=pa%20ss%26%231&email=me@example.org& HTTP/1.1");
    const std::vector<std::string> fields = service.Fields(n);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], "query password=pa ss&#1");
    EXPECT_EQ(service.Header(n, "User-Agent"), "Upload Your Mix");

    // A key the reply lacks: 0, the others still readable.
    service.SetFaults(R"({"/upload/isuser.html": {"drop": ["MIXuser::"]}})");
    // The same object runs again, so the empty MIXuser:: value also shows that "Test Artist" from
    // the first run is gone.
    EXPECT_EQ(query.Run(), 0);
    EXPECT_STREQ(query.GetReplyValue("MIXuser::"), "");
    EXPECT_STREQ(query.GetReplyValue("MIXurl::"), "http://website/artists/test");
}

TEST_F(Transfers, QueryFailures) {
    struct Case {
        const char* what;
        const char* faults;
        int ok;
    };
    const Case cases[] = {
        {"delayed reply", R"({"/upload/validate.html": {"delay": 1.5}})", 1},
        {"error page", R"({"/upload/validate.html": {"status": 500}})", 0},
        {"reset", R"({"/upload/validate.html": {"reset": true}})", 0},
        {"oversized reply", R"({"/upload/validate.html": {"oversize": 3000000}})", 1},
    };
    // The third column is what Run must return: a slow or very long reply still counts as long as
    // its key can be read, while an error page or a reset gives 0.
    for (const Case& c : cases) {
        service.SetFaults(c.faults);
        CWebQuery query(service.UploadHost().c_str(), "/upload/validate.html?");
        query.AddParam("email", "me@example.org");
        query.AddReplyKey("MIXresult::");
        EXPECT_EQ(query.Run(), c.ok) << c.what;
    }
    CHttpGet get;
    get.SetHost("nosuchhost.invalid");
    get.SetRequest("NULL", "/upload/validate.html?");
    get.Execute();
    EXPECT_STREQ(get.GetErrorText(), "ERROR");
    EXPECT_TRUE(get.GetReply().IsEmpty());
}

}  // namespace

// One transfer object run again: each run reports its own outcome, whatever
// the run before it ended with.
TEST_F(Transfers, TransferObjectsRunAgainReportTheirOwnOutcome) {
    const std::string content = Pattern(9000);
    service.PutFile("Farsend.exe", content);
    CHttpDownload download;
    download.SetHost(service.DownloadHost().c_str());
    const std::string local = LocalFile(dir, "again.exe");
    // The first run asks for a name that was never put on the service, so the object carries a
    // failure into the second run.
    download.SetRequest(local.c_str(), "Nothing.exe");
    download.Execute();
    EXPECT_EQ(download.GetResult(), kTransferFailed);
    download.SetRequest(local.c_str(), "Farsend.exe");
    download.Execute();
    EXPECT_EQ(download.GetResult(), kTransferFinished) << download.GetErrorText();
    EXPECT_STREQ(download.GetErrorText(), kTransferDoneText);
    EXPECT_TRUE(ReadText(local) == content);
    // The file from the second run is still on disk here, so the cancelled run has to remove it as
    // well as report itself cancelled.
    g_cancelAt = CancelAt::Opened;
    download.Execute();
    EXPECT_EQ(download.GetResult(), kTransferCancelled) << "a finished run before it never makes a cancel a success";
    EXPECT_FALSE(Exists(local));
    // The post and get below use the same dialog factory and would be cancelled too if the step
    // stayed set.
    g_cancelAt = CancelAt::Never;

    const std::string file = dir + "\\again.rm";
    CHttpStreamPost post(service.UploadHost().c_str(), "upload/upRadio.html");
    post.SetFile(file.c_str(), "mixfile");
    // The file does not exist yet, so this run fails. It is written next and the run repeated
    // without another SetFile, so the path has to be opened anew by each Execute.
    post.Execute();
    EXPECT_EQ(post.GetResult(), kTransferFailed);
    WriteText(file, Pattern(2000));
    post.Execute();
    EXPECT_EQ(post.GetResult(), kTransferFinished) << post.GetErrorText();
    EXPECT_FALSE(post.GetReply().IsEmpty());

    service.SetFaults(R"({"/upload/isuser.html": {"reset": true}})");
    CHttpGet get;
    get.SetHost(service.UploadHost().c_str());
    get.SetRequest("NULL", "upload/isuser.html?");
    const int before = service.RequestCount();
    get.Execute();
    // Now and then Wine's internet layer takes a connection reset before any
    // byte of the reply for an empty reply without a status line (about one
    // run in twelve); either way the service's reply never comes through.
    const bool failed = std::string(get.GetErrorText()) == "ERROR";
    EXPECT_TRUE(failed || get.GetReply().IsEmpty())
        << get.GetErrorText() << ": reply \"" << (const char*)get.GetReply() << "\", requests logged "
        << service.RequestCount() - before;
    service.SetFaults("{}");
    get.Execute();
    EXPECT_STREQ(get.GetErrorText(), kTransferDoneText);
    // rfind with position 0 can match only at the very start, so this is a "begins with" test. The
    // reply goes on with further keys, which are not compared here.
    EXPECT_EQ(std::string(get.GetReply()).rfind("MIXresult::ok::", 0), 0u) << (const char*)get.GetReply();
}

// The service drops the connection while the file is on its way: never a
// success, and no reply.
TEST_F(Transfers, StreamedUploadResetMidwayFails) {
    service.SetFaults(R"({"/upload/upRadio.html": {"reset_after": 1000}})");
    const std::string file = dir + "\\reset.rm";
    // 4 << 20 is 4194304 bytes, far beyond the 1000 in the fault, so most of the file is still
    // unsent when the connection drops.
    WriteText(file, Pattern(4 << 20));
    CHttpStreamPost post(service.UploadHost().c_str(), "upload/upRadio.html");
    post.SetFile(file.c_str(), "mixfile");
    post.Execute();
    EXPECT_TRUE(post.GetResult() == kTransferConnectionReset || post.GetResult() == kTransferFailed)
        << post.GetResult() << " " << (const char*)post.GetErrorText();
    EXPECT_TRUE(post.GetReply().IsEmpty());
    printf("upload reset midway: result %d, \"%s\"\n", post.GetResult(), (const char*)post.GetErrorText());
}

// Two downloads on two threads at once, and one of them over an older,
// longer file: each gets its own bytes, whole and nothing more.
TEST_F(Transfers, TwoDownloadsAtOnce) {
    // Dropping 7 bytes makes b differ from a at once: Pattern starts with the byte 7, and b with 7
    // * 31 + 0 + 7 = 224. Bytes that ended up in the wrong file would show, and not only by their
    // count.
    const std::string a = Pattern(300000), b = Pattern(5000).substr(7);
    service.PutFile("a.exe", a);
    service.PutFile("b.exe", b);
    const std::string localA = LocalFile(dir, "twoA.exe"), localB = LocalFile(dir, "twoB.exe");
    // b is 4993 bytes long, so a download that wrote over this file without cutting it would leave
    // 15007 old bytes at the end.
    WriteText(localB, Pattern(20000));
    struct Job {
        std::string host, local, remote;
        int result = -1;
    } jobs[2] = {{service.DownloadHost(), localA, "a.exe"}, {service.DownloadHost(), localB, "b.exe"}};
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // CreateThread takes; its data comes through p. Each thread has its own transfer object and
    // writes only to its own Job, so no lock is needed, and the results are read after the wait.
    auto run = [](LPVOID p) -> DWORD {
        auto* job = static_cast<Job*>(p);
        CHttpDownload download;
        download.SetHost(job->host.c_str());
        download.SetRequest(job->local.c_str(), job->remote.c_str());
        download.Execute();
        job->result = download.GetResult();
        return 0;
    };
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i) threads[i] = CreateThread(nullptr, 0, run, &jobs[i], 0, nullptr);
    WaitForMultipleObjects(2, threads, TRUE, 60000);
    for (HANDLE t : threads) CloseHandle(t);
    EXPECT_EQ(jobs[0].result, kTransferFinished);
    EXPECT_EQ(jobs[1].result, kTransferFinished);
    EXPECT_TRUE(ReadText(localA) == a);
    EXPECT_TRUE(ReadText(localB) == b);
}

// Cancel pressed when every byte is in: the outcome is one or the other,
// never a success without its file nor a cancel that leaves the file.
TEST_F(Transfers, CancelAsTheDownloadEnds) {
    service.PutFile("Farsend.exe", Pattern(9000));
    g_cancelAt = CancelAt::Closing;
    CHttpDownload download;
    download.SetHost(service.DownloadHost().c_str());
    const std::string local = LocalFile(dir, "late.exe");
    download.SetRequest(local.c_str(), "Farsend.exe");
    download.Execute();
    // FakeProgress holds the worker at the closing step until the cancel is noted, so this test
    // accepts only the cancel, although the download was otherwise complete.
    EXPECT_EQ(download.GetResult(), kTransferCancelled);
    EXPECT_FALSE(Exists(local));
}

// The service's folder is a Linux one that Wine opens ignoring case: a file
// put again under a name that differs only in case is served under the new
// name, with the new bytes.
TEST_F(Transfers, AFilePutAgainInOtherCaseIsServedUnderItsNewName) {
    // Both texts are 15 bytes long, so the length alone would not tell the old file from the new
    // one; the bytes have to be compared.
    service.PutFile("Renamed.BIN", "the older bytes");
    service.PutFile("Renamed.bin", "the newer bytes");
    CHttpDownload download;
    download.SetHost(service.DownloadHost().c_str());
    const std::string local = LocalFile(dir, "renamed.bin");
    download.SetRequest(local.c_str(), "Renamed.bin");
    download.Execute();
    EXPECT_EQ(download.GetResult(), kTransferFinished) << download.GetErrorText();
    EXPECT_EQ(ReadText(local), "the newer bytes");
}
