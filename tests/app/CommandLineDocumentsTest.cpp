// A track named on the command line or forwarded by another program, opened
// with the real track loader: it goes on the first empty deck and is
// selected; with every deck full, or when it cannot be loaded, it is told.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "app/Requests.h"
#include "app/StudioGlobals.h"
#include "app/TrackFiles.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "tests/app/ShellFixture.h"
#include "tests/app/TestTracks.h"
#include "tests/support/TestPaths.h"
#include "util/ResStrings.h"

namespace {

// Each test starts with a real track file, Named.trk, in a scratch folder. The track it was saved
// from is deleted again, so what later appears on a deck must have been read from disk.
class CommandLineDocuments : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        EnterRoom(kRoomNone);
        m_dir = testsupport::ScratchDir("command_line_documents");
        m_trackPath = m_dir + "\\Named.trk";
        CTrk* track = MakeTestTrack(100.0f, "Named.trk");
        ASSERT_TRUE(track);
        ASSERT_EQ(SaveTrackFileAs(track, m_trackPath.c_str(), 100.0f, 0), 0);
        track->DeleteContents();
        delete track;
    }
    // Fills from deck 0 upward, so FillDecks(3) takes decks 0 to 2 and leaves 3 as the first empty
    // one.
    void FillDecks(int count)
    {
        for (int deck = 0; deck < count; ++deck)
            ASSERT_EQ(m_song->LoadTrackOnDeck(MakeTestTrack(120.0f), deck, 1), 0) << deck;
    }
    // Takes the track pointers, not their contents: two equal snapshots mean that no deck was
    // given another track object.
    std::array<CTrk*, CSong::kDecks> Decks() const
    {
        std::array<CTrk*, CSong::kDecks> decks{};
        for (int deck = 0; deck < CSong::kDecks; ++deck) decks[deck] = m_song->GetDeckTrack(deck);
        return decks;
    }
    // Plays the other program's part: the path travels as the text of a window that is never
    // shown, whose handle goes in lParam. The window is destroyed right after Dispatch, so the
    // path must be read while the message is handled.
    void Forward(const std::string& path)
    {
        HWND text = CreateWindowExA(0, "STATIC", path.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr);
        Dispatch(RegisterWindowMessageA(kLoadMixRequest), 0, (LPARAM)text);
        DestroyWindow(text);
    }
    std::string DeckPath(int deck) const { return m_song->GetDeckTrack(deck)->GetPathName().GetString(); }

    std::string m_dir, m_trackPath;
};

TEST_F(CommandLineDocuments, ATrackGoesOnTheFirstEmptyDeckAndIsSelected)
{
    FillDecks(3);
    std::strcpy(g_szCmdLineTrack, m_trackPath.c_str());
    EXPECT_EQ(OpenCommandLineDocument(), 1);
    EXPECT_FALSE(m_song->IsDeckTrackEmpty(3));
    EXPECT_EQ(DeckPath(3), m_trackPath);
    EXPECT_TRUE(m_song->IsDeckTrackEmpty(4));
    EXPECT_TRUE(Called("SelectTrack"));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(g_szCmdLineTrack[0], 0);  // opened once

    // Forwarded by another program: the next empty deck.
    Forward(m_trackPath);
    // Deck 3 was taken by the first open, so the same file now lands on deck 4.
    EXPECT_EQ(DeckPath(4), m_trackPath);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(CommandLineDocuments, WithEveryDeckFullNothingChangesAndItIsTold)
{
    FillDecks(CSong::kDecks);
    const auto before = Decks();
    std::strcpy(g_szCmdLineTrack, m_trackPath.c_str());
    // The result is 1 here and for a track that cannot be loaded, just as on success, so it does
    // not tell whether a track was placed; the decks and boxes do.
    EXPECT_EQ(OpenCommandLineDocument(), 1);
    EXPECT_EQ(m_boxes, std::vector<std::string>{LoadResString(701).GetString()});
    EXPECT_EQ(Decks(), before);
    EXPECT_FALSE(Called("SelectTrack"));
}

TEST_F(CommandLineDocuments, ATrackThatCannotBeLoadedIsReportedByName)
{
    const struct {
        const char* name;
        std::string content;  // empty: no file
    } cases[] = {{"Missing.trk", ""}, {"Damaged.trk", "not a track"}};
    for (const auto& c : cases) {
        const std::string path = m_dir + "\\" + c.name;
        if (!c.content.empty()) {
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(file);
            std::fwrite(c.content.data(), 1, c.content.size(), file);
            std::fclose(file);
        }
        // Both cases share one fixture, so the box of the first must not satisfy the check for the
        // second.
        m_boxes.clear();
        std::strcpy(g_szCmdLineTrack, path.c_str());
        EXPECT_EQ(OpenCommandLineDocument(), 1) << c.name;
        // Stops here if nothing was told, because back() on an empty list is undefined.
        ASSERT_FALSE(m_boxes.empty()) << c.name;
        EXPECT_NE(m_boxes.back().find(c.name), std::string::npos) << m_boxes.back();
        EXPECT_TRUE(m_song->IsDeckTrackEmpty(0)) << c.name;
    }
}

}  // namespace
