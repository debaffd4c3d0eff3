/*
 * Exercises the file helpers on real files in scratch folders. The crop tests write a known
 * pattern, call CropFile, then compare the bytes on disk and, where it matters, look for the
 * ".cropped.rm" work file beside the original. The other tests need no content checks beyond
 * attributes, temp names and version strings. A missing file is a case of its own for most
 * helpers.
 */
#include "farsend/FileUtilities.h"
#include "TestFiles.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using namespace farsendtest;

TEST(FileUtilities, FolderOfPath) {
    // A root keeps its backslash, because "C:" alone would mean the current folder of that drive.
    // Deeper folders come back without one.
    EXPECT_STREQ(GetFolderOfPath("C:\\file.rm"), "C:\\");
    EXPECT_STREQ(GetFolderOfPath("C:\\Temp\\file.rm"), "C:\\Temp");
    EXPECT_STREQ(GetFolderOfPath("file.rm"), "");
}

TEST(FileUtilities, CropFileBelowAtAndAboveTheLimit) {
    const std::string dir = Slashes(testsupport::ScratchDir("crop"));
    // The sizes lie on both sides of the limit and on it. substr(0, 65000) returns shorter text
    // whole, so one expectation fits them all: 1000 stays 1000, 65001 becomes 65000.
    for (size_t size : {0u, 1000u, 65000u, 65001u, 200000u}) {
        const std::string path = dir + "\\mxn1A.tmp";
        const std::string bytes = Pattern(size);
        WriteText(path, bytes);
        ASSERT_TRUE(CropFile(path.c_str(), 65000)) << size;
        EXPECT_EQ(ReadText(path), bytes.substr(0, 65000)) << size;
        EXPECT_FALSE(Exists(dir + "\\mxn1A.cropped.rm")) << "the work file is removed";
    }
}

TEST(FileUtilities, CropFileThatFailsLeavesTheOriginal) {
    const std::string dir = Slashes(testsupport::ScratchDir("crop_fail"));
    const std::string path = dir + "\\export.rm";
    const std::string bytes = Pattern(70000);
    WriteText(path, bytes);
    // A folder where the work file would go: it cannot be created.
    ASSERT_TRUE(CreateDirectoryA((dir + "\\export.cropped.rm").c_str(), nullptr));
    EXPECT_FALSE(CropFile(path.c_str(), 65000));
    EXPECT_EQ(ReadText(path), bytes);
    EXPECT_FALSE(CropFile((dir + "\\missing.rm").c_str(), 65000));
}

// Another program holds the file open for reading only (a player, the
// exporter): the shortened copy is made but cannot replace it. The whole
// file must never pass for the cut one.
TEST(FileUtilities, CropFileThatCannotReplaceTheOriginalFails) {
    const std::string dir = Slashes(testsupport::ScratchDir("crop_locked"));
    const std::string path = dir + "\\preview.rm";
    const std::string bytes = Pattern(70000);
    WriteText(path, bytes);
    // Sharing for reading only lets CropFile read the original, but Windows refuses to replace or
    // delete it until this handle is closed.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CropFile(path.c_str(), 65000));
    CloseHandle(held);
    EXPECT_EQ(ReadText(path), bytes);
    EXPECT_FALSE(Exists(dir + "\\preview.cropped.rm")) << "the work file is removed";
}

TEST(FileUtilities, CopyAndDeleteIgnoreReadOnly) {
    const std::string dir = Slashes(testsupport::ScratchDir("readonly"));
    const std::string source = dir + "\\new.exe", target = dir + "\\old.exe";
    WriteText(source, Pattern(300));
    WriteText(target, Pattern(10));
    // A plain CopyFile onto a hidden or read-only target fails with access denied, so both
    // attributes are set.
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(CopyFileOver(source.c_str(), target.c_str()));
    EXPECT_EQ(ReadText(target), Pattern(300));
    // DeleteFile refuses a read-only file, so the attribute is set again for the forced delete.
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(DeleteFileForce(target.c_str()));
    EXPECT_FALSE(Exists(target));
    EXPECT_FALSE(DeleteFileForce(target.c_str()));
    EXPECT_TRUE(ClearReadOnlyAttribute(target.c_str())) << "always TRUE, also for a missing file";
}

TEST(FileUtilities, TempFileNamesAndVersions) {
    const CString temp = MakeTempFileName();
    ASSERT_FALSE(temp.IsEmpty());
    // The file already exists when its name is returned, so the caller has to delete it.
    EXPECT_TRUE(Exists(temp.str()));
    const CString name = temp.Mid(temp.ReverseFind('\\') + 1);
    EXPECT_EQ(name.Left(3).str(), "mxn");
    EXPECT_EQ(name.Right(4).str(), ".tmp");
    // Only the file goes. The name stays in temp and serves below as the path of a missing file.
    DeleteFileForce(temp);

    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const CString kernel = CString(system) + "\\kernel32.dll";
    EXPECT_FALSE(GetFileVersionString(kernel).IsEmpty());
    EXPECT_GT(GetFileVersionNumber(kernel), 0.0);
    EXPECT_TRUE(GetFileVersionString(temp).IsEmpty()) << "a missing file";
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    EXPECT_TRUE(GetFileVersionString(self).IsEmpty()) << "no version resource";
    EXPECT_TRUE(FileCanBeOpened(self));
    EXPECT_FALSE(FileCanBeOpened(temp));
}

}  // namespace
