/*
 * Tests the file helpers against real files in a scratch folder that SetUp fetches for each test.
 * Make creates the input files, and the results are checked through return values, file contents
 * and attributes. Expected paths are compared as exact text, so everything is built with
 * backslashes.
 */
#include "tests/support/TestPaths.h"
#include "util/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Rewrites forward slashes, because the tests append "\\" to this path and compare the result
// character by character.
std::string Win(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { dir = Win(testsupport::ScratchDir("util-files")); }
    std::string Make(const std::string& name, const char* text = "data") {
        std::string path = dir + "\\" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk and the
        // file is no longer open when its path is returned.
        std::ofstream(path) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string dir;
};

TEST_F(Files, ExistenceOfFilesAndFolders) {
    std::string file = Make("a.wav");
    ::CreateDirectoryA((dir + "\\Music").c_str(), nullptr);
    struct Case {
        std::string path;
        int file, folder;
    };
    // A trailing backslash asks for a folder, so the existing file with one added counts as
    // neither file nor folder, while the Music folder is found with or without it.
    const Case cases[] = {
        {file, 1, 0},
        {file + "\\", 0, 0},
        {dir + "\\Music", 0, 1},
        {dir + "\\Music\\", 0, 1},
        {dir + "\\missing.wav", 0, 0},
        {dir + "\\missing\\", 0, 0},
        {"", 0, 0},
        // Drive roots exist as folders, with or without their separator.
        {"C:\\", 0, 1},
        {"C:", 0, 1},
        {"Z:\\", 0, 1},
        // "." and ".." entries and patterns never count.
        {dir + "\\Music\\.", 0, 0},
        {dir + "\\Music\\..", 0, 0},
        {dir + "\\Mu*", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path.c_str()), c.file) << c.path;
        EXPECT_EQ(DirectoryExists(c.path.c_str()), c.folder) << c.path;
        EXPECT_EQ(IsExistingFolder(c.path.c_str()), c.folder) << c.path;
    }
}

// Windows refuses to overwrite or delete a read-only file, so success here shows that the helpers
// deal with the attribute first.
TEST_F(Files, ReadOnlyFilesAreCopiedOverAndDeleted) {
    std::string source = Make("source.trk", "new");
    std::string target = Make("target.trk", "old");
    ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CopyFileTo(source.c_str(), target.c_str()), 1);
    EXPECT_EQ(Read(target), "new");

    ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ClearFileAttributes(target.c_str()), 1);
    EXPECT_EQ(::GetFileAttributesA(target.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);

    ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    ForceDeleteFile(target.c_str());
    EXPECT_EQ(FileExists(target.c_str()), 0);
    ForceDeleteFile(target.c_str());  // a missing file is no error
    // The file was deleted above, so this shows that clearing the attributes of a missing file
    // also reports success.
    EXPECT_EQ(ClearFileAttributes(target.c_str()), 1);

    // A failed copy must not leave an empty target behind, which the next check confirms.
    EXPECT_EQ(CopyFileTo((dir + "\\missing").c_str(), target.c_str()), 0);
    EXPECT_EQ(FileExists(target.c_str()), 0);
}

// One call creates all three missing levels. Success means that the folder exists afterwards, not
// that something was created, so repeating a call on a finished path gives 1 again.
TEST_F(Files, WholeFolderPathsAreCreated) {
    std::string deep = dir + "\\A\\B\\C";
    EXPECT_EQ(MakeDirectoryPath(deep.c_str()), 1);
    EXPECT_EQ(DirectoryExists((dir + "\\A").c_str()), 1);
    EXPECT_EQ(DirectoryExists((dir + "\\A\\B").c_str()), 1);
    EXPECT_EQ(DirectoryExists(deep.c_str()), 1);
    // Existing levels are fine; a trailing "\" too.
    EXPECT_EQ(EnsureDirectory((deep + "\\D\\").c_str()), 1);
    EXPECT_EQ(EnsureDirectory(deep.c_str()), 1);
    // A root is there already: nothing to create, and no failure.
    EXPECT_EQ(EnsureDirectory("C:\\"), 1);
    EXPECT_EQ(MakeDirectoryPath("C:\\"), 1);
    // A file in the way makes it fail.
    std::string file = Make("plain");
    // "plain" is a file, so no folder can be made beneath it and the result is 0.
    EXPECT_EQ(MakeDirectoryPath((file + "\\Sub").c_str()), 0);
}

// The two functions treat a missing file differently: GetLongPath returns an empty string, while
// FindFileFullPath still returns a usable name.
TEST_F(Files, LongPathsAndFullNames) {
    std::string file = Make("Mixed Case Name.mix");
    EXPECT_STREQ(GetLongPath(file.c_str()), file.c_str());
    EXPECT_STREQ(GetLongPath((dir + "\\nothing here.mix").c_str()), "");

    EXPECT_STREQ(FindFileFullPath(""), "");
    EXPECT_STREQ(FindFileFullPath(file.c_str()), file.c_str()) << "mixed case stays";
    std::string upper = Make("PLAYER.EXE");
    // A name all in capitals keeps its first letter and has the rest lowered, so PLAYER.EXE
    // becomes Player.exe. The folder part is left alone, and so is a name that already holds small
    // letters.
    EXPECT_STREQ(FindFileFullPath(upper.c_str()), (dir + "\\Player.exe").c_str());
    std::string digit = Make("9lives.exe");
    EXPECT_STREQ(FindFileFullPath(digit.c_str()), digit.c_str());
    // A name Windows cannot find keeps its text, case rewritten, without a folder.
    EXPECT_STREQ(FindFileFullPath("NO-SUCH-PROGRAM.EXE"), "No-such-program.exe");
    // A folder given by the caller stays in front even though the file does not exist.
    EXPECT_STREQ(FindFileFullPath("C:\\NO-SUCH.EXE"), "C:\\No-such.exe");
}

}  // namespace
