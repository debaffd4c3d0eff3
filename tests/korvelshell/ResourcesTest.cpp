// The library's resources in each of its six languages.
#include "tests/korvelshell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 16 strings of a string-table block in one language.
std::vector<std::wstring> StringBlock(HMODULE module, int block, WORD language) {
    // A missing block comes back as an empty vector, which the test's size check turns into a
    // failure naming the language.
    HRSRC found = FindResourceExA(module, RT_STRING, MAKEINTRESOURCEA(block), language);
    if (!found) return {};
    const WCHAR* p = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
    std::vector<std::wstring> strings;
    // A block has 16 slots, each a length word followed by that many characters without a
    // terminator, and an empty slot is a single zero word. For "Autor:" the word is 6, so the text
    // runs from p + 1 to p + 7 and the next slot starts 7 units on.
    for (int i = 0; i < 16; ++i) {
        strings.emplace_back(p + 1, p + 1 + *p);
        p += 1 + *p;
    }
    return strings;
}

TEST(Resources, PageInEveryLanguage) {
    struct Language {
        WORD id;
        const wchar_t* pageTitle;
        const wchar_t* noInformation;
        const wchar_t* authorLabel;
        const wchar_t* publishingLabel;
        const wchar_t* recordingLabel;
    };
    const Language languages[] = {
        {1033, L"Track Copyright Information", L"This TRK file does not contain any\nArtist or Copyright information.",
         L"Author:", L"Publishing Copyright\nContact:", L"Recording Copyright\nContact:"},
        {1031, L"Copyrightinfo für Tracks", L"Diese TRK-Datei enthält keine Künstler-oder Copyright-Informationen.",
         L"Autor :", L"Verlagscopyright\nKontakt :", L"Aufnahmecopyright\nKontakt :"},
        {1036, L"Droits d'auteur sur la piste",
         L"Ce fichier TRK ne contient pas d'informations sur les droits d'auteur ou sur l'artiste.", L"Auteur :",
         L"Liaison droits\nd'édition :", L"Liaison droits\nd'enregistrement :"},
        {1041, L"トラック著作権に関する情報",
         L"このTRKファイルはアーチストまたは著作権に関する情報を何も含みません。", L"作者：",
         L"出版著作権\n連絡先：", L"録音著作権\n連絡先："},
        {1046, L"Informação de Direitos Autorais da trilha",
         L"Este arquivo TRK não contém nenhuma\nArtist informação de direitos autorais ou sobre o artista.",
         L"Autor:", L"Direitos Autorais de Publicação\nContate:", L"Direitos Autorais de Gravação\nContate:"},
        {3082, L"Información de propiedad intelectual de la pista",
         L"Este archivo TRK no contiene ninguna información de artista ni de propiedad intelectual.", L"Autor:",
         L"Copyright de publicación\nComunicarse con:", L"Copyright de grabación\nComunicarse con:"},
    };
    HMODULE module = shelltest::Shell().module;
    for (const Language& l : languages) {
        EXPECT_NE(FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(133), l.id), nullptr) << l.id;
        // Block n holds the string ids from (n - 1) * 16, so block 1 covers ids 0 to 15 and an
        // index into the vector is the string id itself.
        std::vector<std::wstring> strings = StringBlock(module, 1, l.id);
        // This must stop the test, because the lines below index the vector and a missing block
        // leaves it empty.
        ASSERT_EQ(strings.size(), 16u) << l.id;
        EXPECT_EQ(strings[1], l.pageTitle) << l.id;
        EXPECT_EQ(strings[7], l.authorLabel) << l.id;
        EXPECT_EQ(strings[8], l.publishingLabel) << l.id;
        EXPECT_EQ(strings[9], l.recordingLabel) << l.id;
        EXPECT_EQ(strings[6], l.noInformation) << l.id;
    }
}

TEST(Resources, PicturesAndCursor) {
    HMODULE module = shelltest::Shell().module;
    for (int id : {140, 145, 147, 157}) {
        HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
        BITMAP info = {};
        // GetObjectW runs only when the load succeeded, and it fills in the size that the next two
        // checks read.
        ASSERT_TRUE(bitmap && GetObjectW(bitmap, sizeof info, &info)) << id;
        EXPECT_EQ(info.bmWidth, 72) << id;
        EXPECT_EQ(info.bmHeight, 72) << id;
        // A bitmap from LoadBitmapW belongs to the caller, while the cursor loaded below is a
        // shared one that must not be destroyed.
        DeleteObject(bitmap);
    }
    EXPECT_NE(LoadCursorW(module, MAKEINTRESOURCEW(150)), nullptr);
}

}  // namespace
