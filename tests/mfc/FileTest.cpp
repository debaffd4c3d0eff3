// Files on disk and in memory, and the causes of their failures.
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mfc/MemFile.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Join(const std::string& dir, const char* name) { return dir + "/" + name; }

void WriteFile(const std::string& path, const std::string& text) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(text.data(), (UINT)text.size());
    // Closing here lets a failure surface as an exception from this call, and the file is complete
    // before a test opens it again.
    file.Close();
}

std::string ReadFile(const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    // The string is sized to the whole file first, because Read fills existing storage and does
    // not extend it.
    std::string text(file.GetLength(), '\0');
    EXPECT_EQ(file.Read(text.data(), (UINT)text.size()), text.size());
    return text;
}

}  // namespace

TEST(File, OpenFailuresGiveTheirCause) {
    std::string dir = testsupport::ScratchDir("mfc_file_causes");
    WriteFile(Join(dir, "present.txt"), "x");
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    };
    // A missing file and a missing folder must be told apart, although POSIX reports ENOENT for
    // both. Creating a file does not create its folder, and a folder itself cannot be opened for
    // writing.
    const Case cases[] = {
        {Join(dir, "missing.txt"), CFile::modeRead, CFileException::fileNotFound},
        {Join(dir, "no-such-folder/file.txt"), CFile::modeRead, CFileException::badPath},
        {Join(dir, "no-such-folder/file.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {dir, CFile::modeWrite, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFile file;
        CFileException error;
        // With an error object supplied, Open reports failure through it and returns false instead
        // of throwing.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_strFileName, c.path.c_str());
        EXPECT_FALSE(file.IsOpen());
    }

    // The opening constructor throws the same cause.
    try {
        CFile file(Join(dir, "missing.txt").c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        // MFC exceptions are thrown as pointers, so the handler that ends one must call Delete,
        // after its last use of the members.
        e->Delete();
    }
    try {
        CFile::Remove(Join(dir, "missing.txt").c_str());
        FAIL() << "removed a missing file";
    } catch (CException* e) {
        // The handler takes the base class, so the real type is checked before the cast below.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        EXPECT_EQ(static_cast<CFileException*>(e)->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST(File, ErrnoAndSystemCodesMapToCauses) {
    struct Case {
        int code;
        int cause;
    };
    // Zero means no error, and EDOM shows that a code without a cause of its own becomes generic.
    for (Case c : {Case{ENOENT, CFileException::fileNotFound}, Case{EACCES, CFileException::accessDenied},
                   Case{EMFILE, CFileException::tooManyOpenFiles}, Case{ENOSPC, CFileException::diskFull},
                   Case{0, CFileException::none}, Case{EDOM, CFileException::generic}})
        EXPECT_EQ(CFileException::ErrnoToException(c.code), c.cause) << c.code;
    // Windows system codes are numbered separately from errno, hence the second mapping function.
    // The unknown 9999 ends up as generic.
    for (Case c : {Case{2, CFileException::fileNotFound}, Case{3, CFileException::badPath},
                   Case{32, CFileException::sharingViolation}, Case{33, CFileException::lockViolation},
                   Case{112, CFileException::diskFull}, Case{9999, CFileException::generic}})
        EXPECT_EQ(CFileException::OsErrorToException(c.code), c.cause) << c.code;
}

TEST(File, ReadWriteSeekAndLength) {
    std::string dir = testsupport::ScratchDir("mfc_file_io");
    std::string path = Join(dir, "data.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);
    // Five back from the end at 11 gives 6, where "world" starts.
    EXPECT_EQ(file.Seek(-5, CFile::end), 6);
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    // Read adds no terminator. The zero-filled buffer provides it.
    EXPECT_STREQ(buf, "world");
    // Reading at the end returns 0 and does not throw.
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    file.SeekToBegin();
    EXPECT_EQ(file.SeekToEnd(), 5u);
    EXPECT_EQ(file.GetFileName(), "data.bin");
    EXPECT_EQ(file.GetFileTitle(), "data");
    EXPECT_EQ(file.GetFilePath(), path.c_str());
    file.Close();
    EXPECT_EQ(ReadFile(path), "hello");

    // No-truncate keeps the content; create alone empties it.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 5u);
    file.Close();
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
    file.Close();

    std::string renamed = Join(dir, "renamed.bin");
    WriteFile(renamed, "other");
    try {
        // A plain POSIX rename would silently replace the target, so refusing it takes a check of
        // its own. The target's content is verified afterwards.
        CFile::Rename(path.c_str(), renamed.c_str());
        FAIL() << "renamed over an existing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    EXPECT_EQ(ReadFile(renamed), "other");
    // With the target out of the way, the same rename has to succeed.
    CFile::Remove(renamed.c_str());
    CFile::Rename(path.c_str(), renamed.c_str());
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead));
    CFile::Remove(renamed.c_str());
    EXPECT_FALSE(file.Open(renamed.c_str(), CFile::modeRead));
}

namespace {
// The buffer size is a protected member of CMemFile, so a derived class is needed to read it.
class CInspectableMemFile : public CMemFile {
public:
    DWORD BufferSize() const { return m_nBufferSize; }
};
}  // namespace

TEST(MemFile, GrowsInStepsAndReadsBack) {
    CInspectableMemFile file;
    file.Write("a", 1);
    // A single byte already allocates a whole step of 1024.
    EXPECT_EQ(file.BufferSize(), 1024u);
    std::string big(1500, 'z');
    file.Write(big.data(), (UINT)big.size());
    // 1 + 1500 = 1501 bytes no longer fit in one step, so the buffer grows to two.
    EXPECT_EQ(file.BufferSize(), 2048u);
    EXPECT_EQ(file.GetLength(), 1501u);

    file.Seek(1, CFile::begin);
    std::string back(2000, '\0');
    // 2000 bytes are requested, but only 1501 - 1 = 1500 follow position 1.
    EXPECT_EQ(file.Read(back.data(), (UINT)back.size()), 1500u);
    EXPECT_EQ(back.substr(0, 1500), big);
    EXPECT_EQ(file.Read(back.data(), 1), 0u);

    file.SetLength(10);
    // The position stood at 1501 and is pulled back to the new end.
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.GetLength(), 10u);
    try {
        // From position 10 this would lead to -1.
        file.Seek(-11, CFile::current);
        FAIL() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

TEST(MemFile, FixedBufferDoesNotGrow) {
    BYTE buffer[4] = {1, 2, 3, 4};
    // No growth step is given, which fixes the size, and the attached bytes count as content at
    // once.
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u);
    BYTE b[4];
    EXPECT_EQ(file.Read(b, 4), 4u);
    file.SeekToBegin();
    file.Write("xy", 2);
    // The file writes straight into the caller's array, so the 2 stored there has been replaced.
    EXPECT_EQ(buffer[1], 'y');
    file.SeekToEnd();
    try {
        // The position is 4, so one more byte would need a fifth place.
        file.Write("!", 1);
        FAIL() << "a fixed buffer grew";
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

#ifndef _WIN32
// A full disk reaches the caller of the archive as diskFull, the cause the
// save commands turn into "Disk is full!".
TEST(File, FullDiskIsReportedWhenTheArchiveCloses) {
    CFile file;
    // This Linux device can be opened for writing, but every write to it fails with ENOSPC.
    if (!file.Open("/dev/full", CFile::modeWrite)) GTEST_SKIP() << "no /dev/full";
    CArchive ar(&file, CArchive::store);
    // Four bytes fit in the archive's buffer, so nothing reaches the device yet and the error can
    // only appear when Close flushes.
    ar << (DWORD)1;
    try {
        ar.Close();
        FAIL() << "wrote to a full disk";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_strFileName, "/dev/full");
        e->Delete();
    }
    // Detaches the archive from the file, so that its destructor does not attempt the failed flush
    // again.
    ar.Abort();
}
#endif
