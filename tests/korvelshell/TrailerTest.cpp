// The page's reading of Track files, driven directly: read, decode, parse
// and the picture choice, over crafted files.
#include "common/TrackInfoBlock.h"
#include "korvelshell/ShellExt.h"
#include "korvelshell/ShellResources.h"
#include "korvelshell/ShellServer.h"
#include "korvelshell/TrackInfoReader.h"
#include "korvelshell/TrackPage.h"
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using Fields = std::vector<std::pair<char, std::string>>;

// The pixels of a bitmap as 32-bit colours.
std::vector<DWORD> Pixels(HBITMAP bitmap, int* width = nullptr) {
    // Returns an empty vector for a null handle or one that GetObjectA does not know as a bitmap,
    // so callers can tell a failed read from a picture.
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {};
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for top-down rows, so the pixel at (x, y) is element y *
    // width + x.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(size_t(info.bmWidth) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (width) *width = info.bmWidth;
    return pixels;
}

// Compares contents because the handles differ even for the same picture. A picture that cannot be
// read yields no pixels and must not match, even if the resource fails to load too. Only the copy
// loaded here is deleted.
bool IsResourcePicture(HBITMAP picture, int id) {
    HBITMAP resource = LoadBitmapA(g_hModule, MAKEINTRESOURCEA(id));
    bool same = !Pixels(picture).empty() && Pixels(picture) == Pixels(resource);
    DeleteObject(resource);
    return same;
}

// A block in plain counted-string form right after a zero byte, of exactly
// scrambledLength characters: the marker, a title and a padding field.
Bytes TrackWithBlockOfLength(size_t scrambledLength) {
    std::string plain = std::string("V=") + kTrackInfoMarker + "~T=Sized~Q=";
    // Counts on two scrambled characters for each plain one, and on scrambledLength being at least
    // twice the plain length, since the unsigned subtraction would wrap otherwise. For 255 the
    // halving drops the odd character, the scrambled text comes to 254, and the next line adds the
    // last one.
    std::string scrambled = ScrambleTrackInfo(plain + std::string((scrambledLength - plain.size() * 2) / 2, 'x'));
    if (scrambled.size() < scrambledLength) scrambled += 'f';  // an odd last character is ignored
    Bytes bytes = {8, 0, 0x11, 0x00};
    Bytes block = shelltest::CountedString(scrambled);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

class Trailer : public ::testing::Test {
protected:
    void SetUp() override {
        g_hModule = GetModuleHandleA(nullptr);  // the page's resources are built into this program
        folder = shelltest::Folder("korvelshell-trailer");
    }

    // Reads and parses a file as the page does; status of the read.
    int Load(CKorvelShellExt& ext, const Bytes& bytes, const char* name = "t.trk") {
        // The reset comes before the read and the parse, so that old fields do not mix with this
        // file's. The parse runs even after a negative status, which lets the version 7 case check
        // that a refused file leaves the title empty and hasInfo false.
        std::string path = folder + "\\" + name;
        shelltest::WriteBytes(path, bytes);
        strcpy(ext.path, path.c_str());
        ext.ResetTrackInfo();
        int status = ReadTrackInfoTrailer(ext.path, ext.infoText);
        ext.hasInfo = ParseTrackInfoTrailer(&ext);
        return status;
    }

    std::string folder;
};

// A status of 0 says that the file was read, not that a block was found: a file whose last byte is
// 0 and one without a zero byte both give 0 and no title. The negative values separate a refused
// version (-3) from a missing file or an empty path (-2).
TEST_F(Trailer, ReadingOutcomes) {
    Bytes v7 = shelltest::TrackWithInfo({{'T', "Old"}});
    v7[0] = 7;
    Bytes endsInZero = shelltest::TrackWithInfo({{'T', "X"}});
    endsInZero.push_back(0);
    // The length byte promises 200 characters but fewer follow; the expected title shows that the
    // text up to the end of the file is still used.
    Bytes pastTheEnd = {8, 0, 0, 200};
    std::string shortBlock = ScrambleTrackInfo(std::string("T=Cut~V=") + kTrackInfoMarker);
    pastTheEnd.insert(pastTheEnd.end(), shortBlock.begin(), shortBlock.end());
    struct Case {
        const char* name;
        Bytes bytes;
        int status;
        const char* title;
    };
    // An archive counted string keeps lengths up to 254 in one byte and puts longer ones into a
    // WORD after 0xFF. That WORD has a zero byte for 255 (FF FF 00), 256 (FF 00 01) and 512 (FF 00
    // 02), so a zero in the length must not be taken for the one before the block.
    const Case cases[] = {
        {"version 7", v7, -3, ""},
        {"last byte 0", endsInZero, 0, ""},
        {"stored by the studio", shelltest::TrackWithInfo({{'T', "Stored"}}), 0, "Stored"},
        {"one-byte length", TrackWithBlockOfLength(254), 0, "Sized"},
        {"length 255", TrackWithBlockOfLength(255), 0, "Sized"},
        {"length 256", TrackWithBlockOfLength(256), 0, "Sized"},
        {"length 512", TrackWithBlockOfLength(512), 0, "Sized"},
        {"length 5119", TrackWithBlockOfLength(5119), 0, "Sized"},
        {"no zero before the block", Bytes(300, 'a'), 0, ""},
        {"length past the file", pastTheEnd, 0, "Cut"},
    };
    for (const Case& c : cases) {
        CKorvelShellExt ext;
        EXPECT_EQ(Load(ext, c.bytes), c.status) << c.name;
        EXPECT_STREQ(ext.title, c.title) << c.name;
        EXPECT_EQ(ext.hasInfo, c.title[0] != 0) << c.name;
    }

    CKorvelShellExt ext;
    strcpy(ext.path, (folder + "\\missing.trk").c_str());
    EXPECT_EQ(ReadTrackInfoTrailer(ext.path, ext.infoText), -2);
    EXPECT_EQ(ReadTrackInfoTrailer("", ext.infoText), -2);
}

TEST_F(Trailer, FieldsAndValidity) {
    std::string marker = kTrackInfoMarker;
    // No zero byte stands right before this block, and the text goes through TrackInfoStoredValue
    // before it is counted. Version 9 is accepted like 8.
    auto raw = [&](const std::string& plain) {
        Bytes bytes = {9, 0, 0x42};
        Bytes block = shelltest::CountedString(TrackInfoStoredValue(ScrambleTrackInfo(plain)));
        bytes.insert(bytes.end(), block.begin(), block.end());
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        bool hasInfo;
        const char* author;
        const char* title;
        const char* artistUrl;
    };
    // hasInfo needs the right marker and at least one field besides it, yet fields are filled in
    // even without the marker. In the first case tabs alone part the key a from Ann, while in the
    // second spaces alone part nothing. A refused link leaves artistUrl empty but still counts as
    // a field, so hasInfo stays true.
    const Case cases[] = {
        {"lower-case keys and separator runs", raw("t = \t=My Title~ \ta\t\tAnn~v==" + marker), true, "Ann", "My Title", ""},
        {"no equals sign anywhere", raw("T My Title~V " + marker), false, "", "", ""},
        {"fields without the marker", raw("A=Ann~T=Song"), false, "Ann", "Song", ""},
        {"a wrong marker", raw("A=Ann~V=000"), false, "Ann", "", ""},
        {"only the marker", raw("V=" + marker), false, "", "", ""},
        {"web link", raw("Z=https://korvel.example/artist~V=" + marker), true, "", "", "https://korvel.example/artist"},
        {"a program is no link", raw("Z=C:\\Windows\\notepad.exe~V=" + marker), true, "", "", ""},
        {"a share is no link", raw("Z=\\\\server\\x.exe~V=" + marker), true, "", "", ""},
    };
    for (const Case& c : cases) {
        CKorvelShellExt ext;
        Load(ext, c.bytes);
        EXPECT_EQ(ext.hasInfo != 0, c.hasInfo) << c.name;
        EXPECT_STREQ(ext.author, c.author) << c.name;
        EXPECT_STREQ(ext.title, c.title) << c.name;
        EXPECT_STREQ(ext.artistUrl, c.artistUrl) << c.name;
    }

    // A value longer than its field is cut to 1023 characters.
    CKorvelShellExt ext;
    Load(ext, shelltest::TrackWithInfo({{'R', std::string(1500, 'r')}}));
    EXPECT_EQ(strlen(ext.recordingContact), 1023u);
}

TEST_F(Trailer, PictureChoice) {
    shelltest::WriteBytes(folder + "\\face.bmp", shelltest::SolidBitmap(72, 0, 200, 0));
    struct Case {
        const char* name;
        Fields fields;
        bool marker;
        int resource;  // 0: the named file
    };
    // The picture does not depend on the marker: a lone author gives IDB_TRACK_PICTURE with it or
    // without it. A G value with a path in it is treated as absent, so the other fields decide:
    // the track picture if there is an author, else IDB_NO_INFORMATION. A plain name that is not
    // found beside the track gives IDB_MISSING_PICTURE instead.
    const Case cases[] = {
        {"no block", {}, false, IDB_NO_INFORMATION},
        {"default picture", {{'G', "!!#5"}}, true, IDB_DEFAULT_PICTURE},
        {"default picture without the marker", {{'G', "!!#5"}}, false, IDB_DEFAULT_PICTURE},
        {"information, no picture", {{'A', "Ann"}}, true, IDB_TRACK_PICTURE},
        {"information without the marker", {{'A', "Ann"}}, false, IDB_TRACK_PICTURE},
        {"picture beside the track", {{'G', "face.bmp"}}, true, 0},
        {"picture that is not there", {{'G', "gone.bmp"}}, true, IDB_MISSING_PICTURE},
        {"a path is no picture name", {{'A', "Ann"}, {'G', "..\\face.bmp"}}, true, IDB_TRACK_PICTURE},
        {"a drive path is no picture name", {{'G', "C:\\face.bmp"}}, true, IDB_NO_INFORMATION},
    };
    for (const Case& c : cases) {
        CKorvelShellExt ext;
        // No fields here means a file without a block, not a block that is empty.
        Load(ext, c.fields.empty() ? Bytes{8, 0, 5, 0} : shelltest::TrackWithInfo(c.fields, c.marker));
        ASSERT_NE(ext.picture, nullptr) << c.name;
        if (c.resource) {
            EXPECT_TRUE(IsResourcePicture(ext.picture, c.resource)) << c.name;
        } else {
            int width = 0;
            std::vector<DWORD> pixels = Pixels(ext.picture, &width);
            ASSERT_EQ(width, 72) << c.name;
            // Element 36 * 72 + 36 = 2628 is in the middle of the picture. A 32-bit pixel is
            // 0x00RRGGBB with an unused top byte, which the mask drops; green 200 is 0xC8.
            EXPECT_EQ(pixels[36 * 72 + 36] & 0xFFFFFF, 0x00C800u) << c.name;
        }
    }
}

TEST(TrackColumns, EachValueStartsBesideItsLabel) {
    const std::wstring a = L"Author:", p = L"Publishing\nContact:", r = L"Recording\nContact:";
    struct Case {
        const char* name;
        const char* author;
        const char* publishing;
        const char* recording;
        const wchar_t* labels;
        const char* values;
    };
    const Case cases[] = {
        {"one line each", "Ann", "Pub", "Rec", L"Author:\n\nPublishing\nContact:\n\nRecording\nContact:",
         "Ann\n\nPub\n\n\nRec\n\n\n"},
        {"author of three lines", "A\\nB\\nC", "Pub", "", L"Author:\n\n\n\nPublishing\nContact:\n\n",
         "A\nB\nC\n\nPub\n\n\n"},
        {"publishing contact of three lines", "", "P\\nQ\\nR", "Rec",
         L"Publishing\nContact:\n\n\nRecording\nContact:", "P\nQ\nR\n\nRec\n\n\n"},
        {"two-line contact fills its label", "", "P\\nQ", "", L"Publishing\nContact:\n\n", "P\nQ\n\n"},
        {"recording only, with a tab", "", "", "R\\tS", L"Recording\nContact:", "R\tS\n\n\n"},
        {"nothing", "", "", "", L"", ""},
    };
    for (const Case& c : cases) {
        TrackColumns columns = BuildTrackColumns(a, p, r, c.author, c.publishing, c.recording);
        EXPECT_EQ(columns.labels, c.labels) << c.name;
        EXPECT_EQ(columns.values, c.values) << c.name;
    }
}

}  // namespace
