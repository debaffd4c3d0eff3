// The Editing Studio's fixed layout: lanes and cells, the zoom slider and
// its ratio texts, the status line, the information panel's texts and the
// hover areas.
#include "rooms/editing/EditorLayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace editor;

namespace {

// Checks both sides of each boundary. Cell numbers start at 1 and 0 means no cell; each is 64
// pixels wide and owns its right edge, so x 128 is still cell 1 and x 129 is cell 2.
TEST(EditorLayout, LanesAndCellsOfAPoint)
{
    const struct {
        int x, y, lane, cell;
    } cases[] = {
        {64, 88, 0, 1},    {128, 102, 0, 1},  {129, 103, 1, 2}, {575, 202, 7, 8},  {300, 205, 7, 4},
        {300, 215, kNoLane, 0}, {300, 221, 8, 4}, {300, 338, 15, 4}, {300, 339, kNoLane, 4}, {63, 100, kNoLane, 0},
        {576, 100, kNoLane, 8}, {577, 100, kNoLane, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaneAt(c.x, c.y), c.lane) << c.x << "," << c.y;
        EXPECT_EQ(CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
    EXPECT_TRUE(InCellArea(64, 88));
    // The cell area is narrower than the cells and lanes: x 575 still has cell 8, and y 205 is
    // still lane 7.
    EXPECT_FALSE(InCellArea(575, 100));
    EXPECT_FALSE(InCellArea(100, 205));
    EXPECT_TRUE(InCellArea(100, 221));
}

TEST(EditorLayout, ZoomSliderLevelsAndKnob)
{
    // Each level takes 7 pixels and the highest is at the left: x 107 gives 14 - (107 - 100) / 7 =
    // 13.
    const int left = 100, width = 110, knob = 8;
    EXPECT_EQ(ZoomLevelAtX(99, left, width), 14);
    EXPECT_EQ(ZoomLevelAtX(100, left, width), 14);
    EXPECT_EQ(ZoomLevelAtX(106, left, width), 14);
    EXPECT_EQ(ZoomLevelAtX(107, left, width), 13);
    EXPECT_EQ(ZoomLevelAtX(198, left, width), 0);
    EXPECT_EQ(ZoomLevelAtX(210, left, width), 0);  // the slider's last pixels
    EXPECT_EQ(ZoomLevelAtX(211, left, width), 0);
    EXPECT_EQ(KnobX(14, left, width, knob), 102);
    EXPECT_EQ(KnobX(0, left, width, knob), 200);
    // The knob sits 2 pixels into its level's step, so its position must map back to the same
    // level.
    for (int level = 0; level < 15; ++level) EXPECT_EQ(ZoomLevelAtX(KnobX(level, left, width, knob), left, width), level);
}

TEST(EditorLayout, ZoomRatioTexts)
{
    // The ratio is two to the power of level minus 7, so level 4 reads 1:8. A level outside 0 to
    // 14 gets a placeholder.
    const struct {
        int level;
        const char* text;
    } cases[] = {{0, "1:128"}, {4, "1:8"}, {6, "1:2"}, {7, "1:1"}, {8, "2:1"}, {14, "128:1"}, {15, "?:?"}, {-1, "?:?"}};
    for (const auto& c : cases) EXPECT_STREQ(ZoomRatioText(c.level), c.text) << c.level;
}

TEST(EditorLayout, StatusAndInformationTexts)
{
    EXPECT_EQ(StatusText("Wave"), " Wave");
    EXPECT_EQ(StatusText("Drums"), "Drums");
    EXPECT_EQ(StatusText(""), "");
    EXPECT_EQ(StatusText(nullptr), "");
    EXPECT_EQ(StatusText(std::string(400, 'W').c_str()).size(), static_cast<size_t>(kStatusTextSize - 1));
    EXPECT_EQ(TempoText(120.7f, false), "120");
    EXPECT_EQ(TempoText(120.7f, true), "---");
    // A tempo too large to show gets dashes even with the flag off.
    EXPECT_EQ(TempoText(1e30f, false), "---");
    // Only the low byte counts: 0x1234 shows 0x34, which is 52.
    EXPECT_EQ(VolumeText(0x1234, false), "52");
    EXPECT_EQ(VolumeText(80, true), " ---");
    EXPECT_EQ(PanText(64, false), " 64");
    EXPECT_EQ(PanText(64, true), " ---");
    EXPECT_EQ(TransposeText(-3, false), "-3");
    EXPECT_EQ(TransposeText(-3, true), " ---");
}

TEST(EditorLayout, HoverAreasAndTopics)
{
    // Mute and solo lamps: the hover areas cover the lamp columns.
    EXPECT_TRUE(HotArea(2).Contains(kMuteX, LampY(0)));
    // The 9 pixel offset tests the lamp's far corner.
    EXPECT_TRUE(HotArea(1).Contains(kSoloX + 9, LampY(7) + 9));
    EXPECT_TRUE(HotArea(4).Contains(kMuteX, LampY(8)));
    EXPECT_TRUE(HotArea(3).Contains(kSoloX, LampY(15) + 9));
    EXPECT_STREQ(HotAreaTopic(2).key, "hlpx_mute");
    EXPECT_STREQ(HotAreaTopic(1).text, "Solo Track");
    EXPECT_STREQ(HotAreaTopic(8).text, "Marker Area");
    // This topic's text is a null pointer, so callers must check before reading it.
    EXPECT_EQ(HotAreaTopic(5).text, nullptr);
    EXPECT_STREQ(ButtonTopic(kScrollRight).key, "hlpx_scroll");
    EXPECT_EQ(ButtonTopic(kScrollRight).stringId, 265u);
    EXPECT_EQ(ButtonTopic(kEraseTool).stringId, 266u);
    EXPECT_EQ(BlockStripItem(1), 53);
    EXPECT_EQ(BlockStripItem(3), 61);
    EXPECT_EQ(BlockStripItem(7), 0);
    // One pixel past x 576, the last one that belongs to a cell.
    EXPECT_EQ(RingLamp(8).x, 577);
}

}  // namespace
