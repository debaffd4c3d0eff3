// Every store writes beside its target and replaces it only when the whole
// archive was written.
#include <gtest/gtest.h>

#include "FailingFile.h"
#include "tests/support/TestPaths.h"

namespace {

// Writes 4 bytes and then 3000 words of 2 bytes, 6004 bytes in all. That is more than 4096, so the
// failure case that allows 4096 bytes still breaks off in the middle of the archive.
void WriteRecord(CArchive& ar)
{
    ar << static_cast<DWORD>(0x12345678);
    for (int i = 0; i < 3000; ++i) ar << static_cast<WORD>(i);  // more than one buffer
}

TEST(StoreBeside, ReplacesTheTargetOnlyWhenTheArchiveClosedCleanly)
{
    const std::string dir = testsupport::ScratchDir("store_beside");
    const std::string target = dir + "/doc.mix";
    WriteText(target, "previous");
    const StoreResult stored = StoreBeside(target.c_str(), WriteRecord);
    EXPECT_TRUE(stored.Stored());
    // The 8 bytes of "previous" must be gone entirely: the size is that of the new archive alone.
    EXPECT_EQ(FileText(target).size(), 4u + 6000u);
    // No file may be left under the temporary name after a success.
    EXPECT_EQ(FileText(target + ".new"), "<missing>");
}

TEST(StoreBeside, AFailedWriteKeepsThePreviousFileAndNamesTheCause)
{
    const std::string dir = testsupport::ScratchDir("store_beside_fail");
    const std::string target = dir + "/doc.mix";
    const struct {
        int cause;
        // How much the failing file accepts before it raises cause: 0 fails at once, 100 and 4096
        // part of the way through the 6004 bytes.
        UINT allowed;
        // The string id expected in failureText; a full directory and a full disk have their own,
        // the other two causes share 30.
        UINT text;
    } cases[] = {
        {CFileException::directoryFull, 0, 29},
        {CFileException::diskFull, 4096, 28},  // fails after a first full buffer
        {CFileException::hardIO, 0, 30},
        {CFileException::accessDenied, 100, 30},
    };
    for (const auto& c : cases) {
        // Each case starts from the same old content, whatever the case before it did.
        WriteText(target, "previous");
        FailingStores failing(c.cause, c.allowed);
        const StoreResult result = StoreBeside(target.c_str(), WriteRecord);
        EXPECT_EQ(result.outcome, StoreOutcome::WriteFailed) << c.cause;
        EXPECT_EQ(result.failureText, c.text) << c.cause;
        EXPECT_EQ(FileText(target), "previous") << c.cause;
        EXPECT_EQ(FileText(target + ".new"), "<missing>") << c.cause;
    }
}

TEST(StoreBeside, AnExceptionOtherThanAFileErrorAlsoKeepsThePreviousFile)
{
    const std::string dir = testsupport::ScratchDir("store_beside_other");
    const std::string target = dir + "/doc.prf";
    WriteText(target, "previous");
    const StoreResult result = StoreBeside(target.c_str(), [](CArchive& ar) {
        ar << static_cast<DWORD>(1);
        // MFC exceptions are thrown as pointers. This one is no CFileException, so it has no file
        // cause to report and the general text 30 is expected.
        throw new CMemoryException;
    });
    EXPECT_EQ(result.outcome, StoreOutcome::WriteFailed);
    EXPECT_EQ(result.failureText, 30u);
    EXPECT_EQ(FileText(target), "previous");
}

TEST(StoreBeside, AFolderThatDoesNotExistCannotBeOpened)
{
    const std::string dir = testsupport::ScratchDir("store_beside_open");
    // The temporary file belongs in the target's folder, so a missing folder already stops the
    // store before WriteRecord can matter.
    const StoreResult result = StoreBeside((dir + "/missing/doc.mix").c_str(), WriteRecord);
    EXPECT_EQ(result.outcome, StoreOutcome::CannotOpen);
}

}  // namespace
