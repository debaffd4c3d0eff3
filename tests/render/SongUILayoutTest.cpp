// The renderer's window-free rules: centring the skin, choosing a graphics
// data file by depth, the sprite table's order and colour keys (against the
// skin builder's manifest), the controller's crossfader, and the credits
// scroller's geometry.
#include "render/CreditsScroll.h"
#include "render/SkinSpriteTable.h"
#include "render/SongUILayout.h"

#include "RenderTestSupport.h"
#include "SkinManifest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using songui::LayoutOrigin;
using songui::LayoutRect;

TEST(SongUILayout, OriginCentresTheSkinAndNeverGoesNegative)
{
    struct Case { int width, height; LayoutOrigin origin; };
    // The origin is half the spare room, rounded down and held at zero. 801 x 481 leaves 161 and
    // 1, giving 80 and 0; a height of 300 would give -90 and becomes 0.
    const Case cases[] = {
        {800, 600, {80, 60}},  {640, 480, {0, 0}},     {600, 400, {0, 0}},
        {1024, 768, {192, 144}}, {801, 481, {80, 0}},  {643, 300, {1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(songui::OriginForWindow(c.width, c.height), c.origin) << c.width << "x" << c.height;
    // The title LCD of an 800 x 600 window.
    EXPECT_EQ(songui::kTitleLcd.Moved(80, 60), (LayoutRect{297, 73, 503, 90}));
}

TEST(SongUILayout, GraphicsFileByDepthWithFallbacks)
{
    // One request: the screen's depth, the depths for which a file exists, and the choice wanted.
    // foundDepth names the substitute's depth and stays 0 when the file asked for was there or
    // none was found.
    struct Case {
        int depth;
        std::set<std::string> present;
        std::string path;
        bool converted;
        int foundDepth;
    };
    // An exact match comes first and leaves converted false. Otherwise 8, 16 and 24 are tried in
    // that order, so 32 with only 16 and 24 present takes q16.kdf. When that fails too, the path
    // is empty although converted is true.
    const Case cases[] = {
        {16, {"8", "16", "24"}, "q16.kdf", false, 0},
        {24, {"8", "16", "24"}, "q24.kdf", false, 0},
        {8, {"8", "16", "24"}, "q8.kdf", false, 0},
        {4, {"8"}, "q8.kdf", false, 0},           // any other depth asks for 8
        {32, {"8", "16", "24"}, "q8.kdf", true, 8},  // fallback order 8, 16, 24
        {32, {"16", "24"}, "q16.kdf", true, 16},
        {8, {"24"}, "q24.kdf", true, 24},
        {32, {"32"}, "q32.kdf", false, 0},
        {16, {"32"}, "", true, 0},                // 32 bits is never a fallback
        {24, {}, "", true, 0},
    };
    for (const Case& c : cases) {
        // Stands in for the disk: a path exists only if it is the name built from one of the row's
        // depths.
        auto exists = [&](const std::string& path) {
            for (const std::string& d : c.present)
                if (path == "q" + d + ".kdf") return true;
            return false;
        };
        songui::GraphicsFileChoice choice = songui::ChooseGraphicsFile("q", c.depth, exists);
        SCOPED_TRACE(std::to_string(c.depth) + " bits, expecting '" + c.path + "'");
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.converted, c.converted);
        EXPECT_EQ(choice.foundDepth, c.foundDepth);
    }
}

TEST(SongUILayout, HoverAreasLeftEmptyAreNeverHit)
{
    // These entries of the hover table have no area. Moving one by the origin must not make it
    // catch the point (80, 60), where layout (0, 0) lands.
    for (int i : {12, 13, 17, 18, 19, 20, 21, 24, 25, 26, 27}) {
        const LayoutRect& area = songui::kRemixHotAreaLayout[i];
        EXPECT_TRUE(area.IsEmpty()) << i;
        EXPECT_FALSE(area.Moved(80, 60).Contains(80, 60)) << i;
    }
    EXPECT_TRUE(songui::kRemixHotAreaLayout[0].Contains(252, 274));
    EXPECT_FALSE(songui::kRemixHotAreaLayout[0].Contains(386, 299));
}

TEST(SongUILayout, ControllerCrossfaderMapsOntoTheSongsRange)
{
    // Around the middle one controller step is one song step, with 0 at 99. The ends are held to 0
    // and 198, where adding 99 alone would give -28 and 226.
    const std::pair<int, int> cases[] = {{-127, 0}, {0, 99}, {127, 198}, {-1, 98}, {1, 100}};
    for (auto [controller, song] : cases) EXPECT_EQ(songui::ControllerCrossfaderToSong(controller), song) << controller;
}

TEST(SkinSpriteTable, CreationOrderTakesEveryItemOnceWithTheBackgroundsLast)
{
    // Index 1 holds item 8, so index 483 holds 8 + 482 = 490, and the five backgrounds fill the
    // remaining places. The set at the end has the same size as the list only if no item occurs
    // twice.
    const std::vector<int>& order = songui::SpriteCreationOrder();
    ASSERT_EQ(order.size(), 489u);  // item 3, the 483 items 8 to 490, five backgrounds
    EXPECT_EQ(order.front(), 3);
    EXPECT_EQ(order[1], 8);
    EXPECT_EQ(order[483], 490);
    EXPECT_EQ(std::vector<int>(order.end() - 5, order.end()), (std::vector<int>{2, 4, 5, 6, 7}));
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size());
}

TEST(SkinSpriteTable, ColourKeyedItemsAreTheManifestsKeyedItems)
{
    auto manifest = rendertest::ReadSkinManifest(rendertest::SkinPath("qen5_manifest.csv"));
    // One entry more than the creation order has, since item 1 is not among the sprites created;
    // the last loop checks that it counts as not keyed.
    ASSERT_EQ(manifest.size(), 490u);
    for (int item : songui::SpriteCreationOrder())
        EXPECT_EQ(songui::IsKeyedSkinItem(item), manifest[item].keyed) << "item " << item << " " << manifest[item].name;
    for (int item : {0, 1, 491}) EXPECT_FALSE(songui::IsKeyedSkinItem(item)) << item;
}

TEST(CreditsScroll, ScrollRectangleFollowsTheAlignment)
{
    struct Case { int alignment, width; LayoutRect rect; };
    // Origin (80, 60), bounds 0 to 640 across, top 50 and height 334. Every rectangle below
    // therefore runs from 60 + 50 = 110 to 110 + 334 = 444, and only the horizontal part varies.
    // Right alignment of a 200 pixel picture starts at 80 + 640 - 200 = 520.
    const credits::ScrollArea area{80, 60, 0, 640, 50, 334};
    const Case cases[] = {
        {credits::kAlignCentre, 200, {300, 110, 500, 444}},  // 220..420 before the origin
        {credits::kAlignCentre, 201, {300, 110, 500, 444}},  // halves dropped on both sides
        {credits::kAlignLeft, 200, {80, 110, 280, 444}},
        {3, 200, {520, 110, 720, 444}},                       // any other value: right
        {credits::kAlignCentre, 0, {80, 110, 720, 444}},      // width unknown: the bounds
    };
    for (const Case& c : cases)
        EXPECT_EQ(credits::ScrollRect(area, c.alignment, c.width), c.rect) << c.alignment << " " << c.width;
}

TEST(CreditsScroll, PictureClimbsTwoPixelsAStepAndComesBackFromTheBottom)
{
    const int height = 334, picture = 1000;
    int position = credits::StartPosition(height);
    EXPECT_EQ(position, 278);
    position = credits::NextPosition(position, picture, height);
    EXPECT_EQ(position, 276);  // the first frame
    int steps = 1;
    // From 278 down to -1000 takes 1278 / 2 = 639 steps, and one more brings the picture back to
    // the start. The first of them was taken before the loop, so the count begins at 1; the limit
    // of 10000 ends a climb that never returns.
    while (position != credits::StartPosition(height)) {
        position = credits::NextPosition(position, picture, height);
        ++steps;
        ASSERT_LT(steps, 10000);
    }
    EXPECT_EQ(steps, (278 + 1000) / 2 + 1);  // 640 steps, about 64 seconds
}

}  // namespace
