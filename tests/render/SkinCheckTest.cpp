// The skin builder's check on the generated skins (the main skin and the FX
// Studio's files) and on damaged copies.
#include "Check.h"
#include "FxCheck.h"
#include "Items.h"
#include "Kdf.h"
#include "RenderTestSupport.h"
#include "rooms/FxStudioLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

namespace {

using skin::Bytes;

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

// Looks for a part of any message, since one damage may raise several problems. The expected texts
// in the tests are therefore tied to the wording of the checker's messages.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(SkinCheckTest, EveryGeneratedSkinPasses) {
    for (const char* name : {"qen5_8.kdf", "qen5_16.kdf", "qen5_24.kdf"}) {
        Bytes file = rendertest::ReadFile(rendertest::SkinPath(name));
        // ReadFile returns nothing for a missing file, so this keeps an unbuilt skin from being
        // reported as a faulty one.
        ASSERT_FALSE(file.empty()) << name;
        auto problems = skin::CheckSkin(file, skin::DepthFromFileName(name));
        EXPECT_TRUE(problems.empty()) << name << ":\n" << Joined(problems);
    }
}

// Holds the 24-bit skin as a list of items that a test damages before Check writes them into a new
// container and runs the checker on it. Item n is m_items[n - 1]. Tests with several cases call
// SetUp themselves to undo the case before.
class DamagedSkin : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> problems;
        ASSERT_TRUE(skin::ReadKdf(rendertest::ReadFile(rendertest::SkinPath("qen5_24.kdf")), m_items, problems));
        // This also guards the repeated SetUp calls: were the items appended instead of replaced,
        // the second call would find 980.
        ASSERT_EQ(m_items.size(), 490u);
    }
    std::vector<std::string> Check() { return skin::CheckSkin(skin::WriteKdf(m_items), 24); }
    // Sets pixel (x, y) of item n, counted from the top, to 0xRRGGBB.
    void SetPixel(int n, int x, int y, uint32_t rgb) {
        skin::BmpView v;
        Bytes& b = m_items[n - 1].bmp;
        ASSERT_EQ(skin::ParseBmp(b.data(), b.size(), v), "");
        // Rows are stored from the bottom up, so in a picture 480 high y = 20 is stored row 459.
        // The factor 3 holds only for 24-bit items.
        uint8_t* p = b.data() + v.pixelOffset + v.stride * (uint32_t)(v.height - 1 - y) + 3 * x;
        // The bytes of a pixel lie in the order blue, green, red.
        p[0] = (uint8_t)rgb, p[1] = (uint8_t)(rgb >> 8), p[2] = (uint8_t)(rgb >> 16);
    }
    std::vector<skin::KdfItem> m_items;
};

TEST_F(DamagedSkin, OneFrameWithAnotherMaskFails) {
    // The corner of pan-knob frame 5 is transparent in every frame; make it opaque in one.
    SetPixel(227, 0, 0, 0x203040);
    auto problems = Check();
    EXPECT_TRUE(Mentions(problems, "item 227: transparent mask differs")) << Joined(problems);
}

TEST_F(DamagedSkin, DoorOfEightyPixelsFails) {
    skin::Canvas small(80, 120, {40, 40, 40});
    // A width of exactly 80 is the largest still refused. Both door items get the small picture,
    // and each must be named.
    for (int n : {340, 349}) m_items[n - 1].bmp = skin::EncodeBmp(small, 24, nullptr);
    auto problems = Check();
    EXPECT_TRUE(Mentions(problems, "item 340: a door must be larger than 80")) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "item 349: a door must be larger than 80")) << Joined(problems);
}

TEST_F(DamagedSkin, OtherBreachesAreNamed) {
    // The lambdas below change the fixture's list through this reference, which stays valid when
    // SetUp refills the same vector.
    auto& items = m_items;
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* expected;
    } cases[] = {
        {"key colour in an opaque button", [&] { SetPixel(170, 5, 5, 0xFF00FF); }, "item 170: opaque item holds the colour key"},
        {"pressed button moved", [&] { items[182 - 1].x += 3; }, "item 182: rectangle differs"},
        {"background not at the origin", [&] { items[4 - 1].y = 2; }, "item 4: a full-screen picture"},
        {"sprite off the layout", [&] { items[400 - 1].x = 600; }, "item 400 lies partly outside"},
        {"fewer items", [&] { items.resize(489); }, "needs 490"},
        {"function button over a track light",
         [&] {
             // Items 166 and 182 are the up and pressed images of one button and must share a
             // rectangle. Moving both keeps that rule intact, so the overlap with item 24 is what
             // gets reported.
             for (int n : {166, 182}) items[n - 1].x = items[24 - 1].x, items[n - 1].y = items[24 - 1].y;
         },
         "hit areas of item 166 and item 24 overlap"},
        {"a 16-bit item in a 24-bit skin", [&] { items[50 - 1].bmp = skin::EncodeBmp(skin::Canvas(34, 20), 16, nullptr); },
         "item 50: 16 bits per pixel in a 24-bit skin"},
        {"item past the end of the file", [&] {}, "item 490 lies past the end"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.damage();
        Bytes file = skin::WriteKdf(items);
        // This damage cannot be made on the items, because WriteKdf would describe whatever it is
        // given correctly. Cutting 10 bytes off the finished file leaves the last item's directory
        // entry pointing past the end.
        if (std::string(c.what) == "item past the end of the file") file.resize(file.size() - 10);
        // Check() is not used here, as it would write the container anew and lose the cut.
        auto problems = skin::CheckSkin(file, 24);
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.what << ":\n" << Joined(problems);
    }
}

// Every room's text displays against every sprite the room draws over them.
TEST_F(DamagedSkin, ASpriteOverAnyRoomsTextDisplayFails) {
    struct Case {
        int item, x, y;
        const char* expected;
    } const cases[] = {
        {343, 230, 10, "item 343 covers the title display of the Control Room"},
        {364, 230, 10, "item 364 covers the title display of the Recording Studio"},
        {380, 230, 10, "item 380 covers the title display of the Recording Studio"},
        {331, 100, 200, "item 331 covers the credits band of the credits screen"},
        {170, 430, 360, "item 170 covers the tempo display of the Remixing Studio"},
        {270, 305, 355, "item 270 covers the pan value display of the Remixing Studio"},
    };
    // Each case moves one sprite of the intact skin over a text display; SetUp puts the previous
    // one back, so no message can stem from an earlier case.
    for (const Case& c : cases) {
        SetUp();
        m_items[c.item - 1].x = c.x;
        m_items[c.item - 1].y = c.y;
        auto problems = Check();
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.expected << ":\n" << Joined(problems);
    }
    // A knob over its own value display is how the skin is meant to be.
    SetUp();
    // The undamaged skin must give no such message, which shows that the ones above come from the
    // moves.
    EXPECT_FALSE(Mentions(Check(), "covers")) << Joined(Check());
}

// The check takes any file: an item placed near the largest int is named,
// not summed into an overflow.
TEST_F(DamagedSkin, ItemPlacedFarOffAnyScreenIsNamed) {
    struct Case {
        int x, y;
    };
    // At INT_MAX adding the width would overflow, and at INT_MAX - 5 adding any height above 5
    // would. INT_MIN tries the other end.
    for (const Case c : {Case{INT_MAX, 0}, Case{0, INT_MAX - 5}, Case{INT_MIN, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        std::vector<skin::KdfItem> saved = m_items;
        // Index 9 is item 10, the number the message must carry.
        m_items[9].x = c.x;
        m_items[9].y = c.y;
        auto problems = Check();
        EXPECT_TRUE(Mentions(problems, "item 10: placed at")) << Joined(problems);
        m_items = saved;
    }
}

TEST_F(DamagedSkin, HelpOnBackgroundMustKeepTheErasedAreas) {
    // Item 4 stays as it is, so this one pixel is enough to make the two backgrounds differ there.
    SetPixel(5, 300, 20, 0x010203);  // inside the title display
    auto problems = Check();
    EXPECT_TRUE(Mentions(problems, "items 4 and 5 differ")) << Joined(problems);
}

TEST(SkinCheckTest, EightBitTablesMustMatchItemThree) {
    std::vector<skin::KdfItem> items;
    std::vector<std::string> problems;
    ASSERT_TRUE(skin::ReadKdf(rendertest::ReadFile(rendertest::SkinPath("qen5_8.kdf")), items, problems));
    // The colour table follows the 14-byte file header and the 40-byte info header and has 4 bytes
    // per colour, so colour 100 starts at byte 454. XOR changes the byte whatever it held.
    items[99].bmp[54 + 4 * 100] ^= 0x40;   // one skin colour of item 100
    items[2].bmp[54 + 4 * 3] ^= 0x01;      // a static colour of the master palette
    problems = skin::CheckSkin(skin::WriteKdf(items), 8);
    EXPECT_TRUE(Mentions(problems, "item 100: colour table differs")) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "palette entry 3 is not the Windows static colour")) << Joined(problems);
}

TEST(SkinCheckTest, ManifestNamesEveryItemAndTheClickableRoles) {
    Bytes manifest = rendertest::ReadFile(rendertest::SkinPath("qen5_manifest.csv"));
    std::string text(manifest.begin(), manifest.end());
    // One line of column names and 490 items, each line ended by a newline.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 491);
    for (const char* role : {"track:16", "function:play", "door-fx", "preset:12", "macro:1", "turntable:1", "help", "quit"})
        EXPECT_NE(text.find(role), std::string::npos) << role;
}

}  // namespace

namespace {

// The bubble-help file in the form the help reader takes: a key line in
// double quotes, a title line, text lines and "#E#"; each key once.
TEST(SkinCheckTest, HelpFileHoldsOneWellFormedRecordPerKey) {
    Bytes bytes = rendertest::ReadFile(rendertest::SkinPath("ehelp.txt"));
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    // Splits at newlines and drops a carriage return, so both line endings work. A last line
    // without a newline is kept; end + 1 then lies past the text and stops the loop.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    std::set<std::string> keys;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A quote marks a key line. Anything else met here lies between records and is passed
        // over.
        if (lines[i].find('"') == std::string::npos) continue;
        std::string key = lines[i];
        key.erase(std::remove(key.begin(), key.end(), '"'), key.end());
        EXPECT_TRUE(keys.insert(key).second) << "duplicate " << key;
        // The shortest record has four lines: key, title, one text line and "#E#". Stopping here
        // also keeps the reads of lines i + 1 and i + 2 in range.
        ASSERT_LT(i + 3, lines.size()) << key;
        EXPECT_FALSE(lines[i + 1].empty()) << key << ": title";
        EXPECT_FALSE(lines[i + 2].empty()) << key << ": text";
        size_t end = i + 2;
        while (end < lines.size() && lines[end].find("#E#") == std::string::npos) {
            // A missing "#E#" would make the search run into the next record, whose quoted key
            // line is caught here.
            EXPECT_EQ(lines[end].find('"'), std::string::npos) << key << ": a text line would start a new record";
            ++end;
        }
        EXPECT_LT(end, lines.size()) << key << ": no #E#";
        // The loop's own step then moves on to the line after "#E#", so titles and text are never
        // taken for keys.
        i = end;
    }
    for (const char* key : {"hlpx_play_mix", "hlpx_remix_tempo_slider", "hlpx_tiny_turntables", "hlpx_swev_control",
                            "hlpx_help_off", "hlpx_zoom_slider", "hlpx_korvel_cap", "hlpx_none"})
        EXPECT_EQ(keys.count(key), 1u) << key;
}

// ---- the FX Studio's room and picture files ----

using skin::SkinFamily;

TEST(FxSkinCheckTest, GeneratedFilesPassAndAreFoundByName) {
    const std::pair<const char*, SkinFamily> files[] = {{"DSP8.kdf", SkinFamily::FxRoom}, {"fx8.kdf", SkinFamily::FxPictures}};
    for (auto [name, family] : files) {
        // The folder in front of the name must not disturb the lookup.
        EXPECT_EQ(skin::FamilyFromFileName(std::string("drivers/") + name), family) << name;
        Bytes file = rendertest::ReadFile(rendertest::SkinPath(name));
        ASSERT_FALSE(file.empty()) << name;
        auto problems = skin::CheckFxFile(file, family, 8);
        EXPECT_TRUE(problems.empty()) << name << ":\n" << Joined(problems);
    }
    // The main skin's name must not be taken for one of the FX Studio's files.
    EXPECT_EQ(skin::FamilyFromFileName("qen5_8.kdf"), SkinFamily::Main);
}

// The counterpart of DamagedSkin for the FX Studio's room file, checked at 8 bits. More items than
// the layout's last one are allowed, fewer are not.
class DamagedFxRoom : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> problems;
        ASSERT_TRUE(skin::ReadKdf(rendertest::ReadFile(rendertest::SkinPath("DSP8.kdf")), m_items, problems));
        ASSERT_GE(m_items.size(), size_t(fxlayout::kDspLastItem));
    }
    std::vector<std::string> Check() { return skin::CheckFxFile(skin::WriteKdf(m_items), SkinFamily::FxRoom, 8); }
    std::vector<skin::KdfItem> m_items;
};

TEST_F(DamagedFxRoom, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        std::function<void(std::vector<skin::KdfItem>&)> damage;
        const char* problem;
    };
    // The layout constants plus an offset give item numbers counted from 1; the final - 1 turns
    // them into indexes. The damage functions get the list as an argument and capture nothing.
    const Case cases[] = {
        {"a pressed Play apart from its up image", [](auto& items) { items[fxlayout::kItemTransportDown + 1 - 1].x += 3; },
         "item 10: rectangle differs from item 4's"},
        {"a deck lamp over another", [](auto& items) {
             // Both images of the lamp move together, so they still match each other and only the
             // overlap with the neighbour is wrong.
             items[fxlayout::kItemDeckLampsFull + 1 - 1].x -= 13;
             items[fxlayout::kItemDeckLampsChosen + 1 - 1].x -= 13;
         }, "hit areas of item 41 and item 42 overlap"},
        {"an opaque busy frame with a key pixel", [](auto& items) {
             skin::BmpView v;
             Bytes& b = items[fxlayout::kItemBusyFrames + 2 - 1].bmp;
             ASSERT_EQ(skin::ParseBmp(b.data(), b.size(), v), "");
             // In an 8-bit picture a byte is a palette index. This sets the first stored pixel to
             // 253, the index the checker takes as the colour key.
             b[v.pixelOffset] = 253;
         }, "item 75: opaque item holds the colour key"},
        {"the room's last item missing", [](auto& items) { items.resize(fxlayout::kDspLastItem - 1); },
         "the FX Studio needs 86"},
        {"a background moved", [](auto& items) { items[1].x = 4; }, "item 2: the background must be 640x480 at (0,0)"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.damage(m_items);
        auto problems = Check();
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.what << ":\n" << Joined(problems);
    }
}

}  // namespace
