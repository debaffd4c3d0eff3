// The Remixing Studio's displays drawn by the whole renderer on the
// generated skin under Wine: knob, dial and lamp frames, track lights, the
// stereo meters, LCD texts with their backgrounds, the freeze flag, and the
// hit tests of the track lights and preset buttons. Places come from the
// skin's manifest; a frame is checked against the screen that its sprite
// alone gives.
#include "Bmp.h"
#include "RenderTestSupport.h"
#include "SkinManifest.h"
#include "SongUIScreen.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rendertest {
namespace {

const std::map<int, ManifestItem>& Manifest()
{
    static const std::map<int, ManifestItem> manifest = ReadSkinManifest(SkinPath("qen5_manifest.csv"));
    return manifest;
}

RECT ItemRect(int item)
{
    const ManifestItem& row = Manifest().at(item);
    return RECT{row.left, row.top, row.right, row.bottom};
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class SongUIDisplays : public SongUIScreen {
protected:
    void SetUp() override
    {
        SongUIScreen::SetUp();
        ASSERT_FALSE(Manifest().empty());
        StartGraphics();
        m_ui->m_room = kRoomRemixingStudio;
        m_ui->DrawItem(kItemRemixBackground);
    }

    // The pixels of a layout rectangle, leaving out those inside `skip`.
    std::vector<DWORD> Region(const RECT& r, const RECT& skip = RECT{})
    {
        const std::vector<DWORD> skin = CaptureSkin();
        std::vector<DWORD> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!Inside(skip, x, y)) pixels.push_back(skin[y * 640 + x]);
        return pixels;
    }

    // The region of `item` after `draw`, and after drawing the item itself.
    void ExpectShowsItem(const std::function<void()>& draw, int item, const RECT& skip, const std::string& what)
    {
        draw();
        const std::vector<DWORD> drawn = Region(ItemRect(item), skip);
        m_ui->DrawItem(item);
        EXPECT_EQ(Region(ItemRect(item), skip), drawn) << what << ": not item " << item;
    }
};

// Screens differ somewhere between the first and second picture.
bool Differ(const std::vector<DWORD>& a, const std::vector<DWORD>& b) { return a != b; }

TEST_F(SongUIDisplays, KnobsDialAndLampsShowTheFrameOfTheirValue)
{
    const RECT panLcd = {308, 357, 330, 370}, volumeLcd = {255, 357, 277, 370}, pitchLcd = {362, 357, 384, 370};
    const RECT tempoLcd = {450, 366, 520, 378}, none{};
    struct Row {
        const char* what;
        std::function<void(CSongUI&)> draw;
        int item;
        RECT skip;
    };
    const Row rows[] = {
        {"pan 0", [](CSongUI& ui) { ui.DrawPanKnob(0); }, kItemPanKnob + 0, panLcd},
        {"pan 64", [](CSongUI& ui) { ui.DrawPanKnob(64); }, kItemPanKnob + 10, panLcd},
        {"pan 127", [](CSongUI& ui) { ui.DrawPanKnob(127); }, kItemPanKnob + 20, panLcd},
        {"volume 75", [](CSongUI& ui) { ui.DrawVolumeKnob(75); }, kItemVolumeKnob + 15, volumeLcd},
        {"volume 100", [](CSongUI& ui) { ui.DrawVolumeKnob(100); }, kItemVolumeKnob + 20, volumeLcd},
        {"pitch -24", [](CSongUI& ui) { ui.DrawPitchKnob(-24); }, kItemPitchKnob + 0, pitchLcd},
        {"pitch 24", [](CSongUI& ui) { ui.DrawPitchKnob(24); }, kItemPitchKnob + 20, pitchLcd},
        {"tempo 120", [](CSongUI& ui) { ui.DrawTempo(120.0f); }, kItemTempoDial + 12, tempoLcd},
        {"tempo 300", [](CSongUI& ui) { ui.DrawTempo(300.0f); }, kItemTempoDial + 22, tempoLcd},
        {"beat 3", [](CSongUI& ui) { ui.DrawBeatPulse(3); }, kItemBeatLamps + 2, none},
        {"bar 12", [](CSongUI& ui) { ui.DrawBarPulse(12); }, kItemBarLamps + 13, none},
    };
    for (const Row& row : rows) ExpectShowsItem([&] { row.draw(*m_ui); }, row.item, row.skip, row.what);

    // The frames are told apart on the screen, so the checks above mean something.
    m_ui->DrawItem(kItemPanKnob + 3);
    const std::vector<DWORD> three = Region(ItemRect(kItemPanKnob), panLcd);
    m_ui->DrawItem(kItemPanKnob + 17);
    EXPECT_TRUE(Differ(three, Region(ItemRect(kItemPanKnob), panLcd)));
    EXPECT_EQ(m_ui->m_trackPan, 127);
    EXPECT_EQ(m_ui->m_trackTempo, 300.0f);
    EXPECT_STREQ(m_ui->m_tempoText, "300 BPM");
    EXPECT_STREQ(m_ui->m_volumeText, "100");
}

TEST_F(SongUIDisplays, KnobsOutsideTheRemixingStudioOrFrozenDrawAndStoreNothing)
{
    m_ui->DrawPanKnob(0);
    // Another room: the knobs and dial neither draw nor store.
    m_ui->m_room = kRoomControlRoom;
    std::vector<DWORD> before = CaptureSkin();
    m_ui->DrawPanKnob(127);
    m_ui->DrawTempo(97.5f);
    m_ui->ShowTrackName("Elsewhere");
    EXPECT_EQ(CaptureSkin(), before);
    EXPECT_EQ(m_ui->m_trackPan, 0);
    EXPECT_EQ(m_ui->m_trackTempo, 120.0f);

    // Frozen: nothing draws in the Remixing Studio either, meters and lamps included.
    m_ui->m_room = kRoomRemixingStudio;
    m_ui->m_bFrozen = TRUE;
    before = CaptureSkin();
    m_ui->DrawPanKnob(127);
    m_ui->DrawStereoMeters(32767, 32767);
    m_ui->DrawBarPulse(5);
    m_ui->DrawBeatPulse(2);
    m_ui->DrawTrackLight1(4);
    m_ui->DrawPositionCounter(9999);
    EXPECT_EQ(m_ui->DrawTitleText("Frozen"), 0);
    EXPECT_EQ(CaptureSkin(), before);
    EXPECT_EQ(m_ui->m_trackPan, 0);
    // The title text centred draws even while frozen.
    m_ui->DrawTitleTextCentered("Frozen");
    EXPECT_NE(CaptureSkin(), before);
}

TEST_F(SongUIDisplays, TitleTextStaysInItsDisplayOverARestoredBackground)
{
    const RECT title = {217, 13, 423, 30};
    const std::vector<DWORD> empty = CaptureSkin();
    m_ui->DrawTitleText("A Mix Title So Long That It Can Never Fit In The Display At All~q / 12.5 Meg");
    const std::vector<DWORD> longText = CaptureSkin();
    bool greenInside = false;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const DWORD p = longText[y * 640 + x];
            if (Inside(title, x, y))
                greenInside |= p != empty[y * 640 + x];
            else
                ASSERT_EQ(p, empty[y * 640 + x]) << "drawn outside the title display at " << x << "," << y;
        }
    EXPECT_TRUE(greenInside);
    // The text is part of the screen the sprites are drawn on: a later blit elsewhere keeps it.
    m_ui->DrawItem(kItemPanKnob + 7);
    EXPECT_EQ(Region(title), [&] {
        std::vector<DWORD> pixels;
        for (int y = title.top; y < title.bottom; ++y)
            for (int x = title.left; x < title.right; ++x) pixels.push_back(longText[y * 640 + x]);
        return pixels;
    }());

    // A shorter text: the old one's pixels right of it are the background again.
    m_ui->DrawTitleText("A");
    const std::vector<DWORD> shortText = CaptureSkin();
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left + 40; x < title.right; ++x)
            ASSERT_EQ(shortText[y * 640 + x], empty[y * 640 + x]) << x << "," << y;
}

TEST_F(SongUIDisplays, LightUpdateDrawsChangedDecksWithTheirStatesFrameSet)
{
    m_ui->ResetDisplayState();
    // Deck 3's place shows something no state would draw there now.
    m_ui->DrawItem(kItemLightsState5 + 3);
    const std::vector<DWORD> deck3 = Region(ItemRect(kItemLightsState1 + 3));

    m_ui->m_displayState.values[0] = 9;   // loaded and selected: items 40-55
    m_ui->m_displayState.values[12] = 1;  // playing with its key held: items 24-39
    m_ui->UpdateTrackLights();
    ExpectShowsItem([] {}, kItemLightsState2And9 + 0, RECT{}, "deck 0 in state 9");
    ExpectShowsItem([] {}, kItemLightsState1 + 12, RECT{}, "deck 12 in state 1");
    EXPECT_EQ(Region(ItemRect(kItemLightsState1 + 3)), deck3) << "an unchanged deck was drawn";
    // Deck 12 plays: turntable 0's side lamps are on.
    EXPECT_EQ(m_ui->m_displayState.values[141], 1);
    ExpectShowsItem([] {}, kItemTurntable0LampsOn, RECT{}, "side lamps of turntable 0");

    // A redraw of everything also paints deck 3 by its state (6: items 88-103).
    m_ui->RedrawAllTrackLights();
    ExpectShowsItem([] {}, kItemLightsState6 + 3, RECT{}, "deck 3 in state 6");
}

TEST_F(SongUIDisplays, TrackInfoValuesAreStoredWithoutDrawing)
{
    const std::vector<DWORD> before = CaptureSkin();
    m_ui->SetTrackInfoValues(300, -5, 90, 97.5f, "mix", "");
    EXPECT_STREQ(m_ui->m_trackName, "No Track Selected");
    EXPECT_EQ(m_ui->m_trackPan, 300 & 0xFF);
    EXPECT_EQ(m_ui->m_trackPitch, -5);
    EXPECT_EQ(m_ui->m_trackVolume, 90);
    m_ui->SetTrackInfoValues(64, 0, 75, 120.0f, nullptr, "Deep Groove");
    EXPECT_STREQ(m_ui->m_trackName, "Deep Groove");
    EXPECT_EQ(CaptureSkin(), before);
    // A name longer than its store is cut, not overrun.
    const std::string longName(200, 'n');
    m_ui->ShowTrackName(longName.c_str());
    EXPECT_EQ(std::string(m_ui->m_trackName), longName.substr(0, sizeof m_ui->m_trackName - 1));
    m_ui->ShowTrackName(m_ui->m_trackName);  // redrawing the stored name keeps it
    EXPECT_EQ(std::string(m_ui->m_trackName), longName.substr(0, sizeof m_ui->m_trackName - 1));
}

TEST_F(SongUIDisplays, TurntablesSpinOnlyWhileScratched)
{
    // Standing still: the counter advances, nothing is drawn.
    m_ui->SetTurntableScratch(0, 0.0);
    std::vector<DWORD> before = CaptureSkin();
    m_ui->AnimateTurntable(0);
    m_ui->AnimateTurntable(7);  // no such turntable
    EXPECT_EQ(CaptureSkin(), before);

    // A slow scratch (below one unit of speed) still turns the picture.
    m_ui->SetTurntableScratch(0, -0.4);
    EXPECT_EQ(m_ui->m_turntableSpin[0], -1);
    m_ui->AnimateTurntable(0);
    const std::vector<DWORD> spun = Region(ItemRect(kItemTurntable0));
    bool isASpinFrame = false;
    for (int frame = 0; frame < 9 && !isASpinFrame; ++frame) {
        m_ui->DrawItem(kItemTurntable0 + frame);
        isASpinFrame = Region(ItemRect(kItemTurntable0)) == spun;
    }
    EXPECT_TRUE(isASpinFrame);
}

TEST_F(SongUIDisplays, StereoMetersLightFromTheBottom)
{
    m_ui->DrawStereoMeters(32767, 0);
    for (int led = 0; led < 10; ++led) {
        ExpectShowsItem([] {}, kItemMeterLedsLit + led, RECT{}, "left LED lit");
        ExpectShowsItem([] {}, kItemMeterLedsUnlit + 10 + led, RECT{}, "right LED unlit");
    }
    m_ui->DrawStereoMeters(0, 0);
    for (int led = 0; led < 20; ++led) ExpectShowsItem([] {}, kItemMeterLedsUnlit + led, RECT{}, "LED unlit");
}

TEST_F(SongUIDisplays, HitTestsFindTheLightOrPresetUnderThePoint)
{
    for (int deck = 0; deck < 16; ++deck) {
        const RECT r = ItemRect(kItemLightsState1 + deck);
        const POINT o = m_ui->GetOrigin();
        EXPECT_EQ(m_ui->HitTestTrackLights(o.x + (r.left + r.right) / 2, o.y + (r.top + r.bottom) / 2), deck);
        EXPECT_EQ(m_ui->HitTestTrackLights(o.x + r.left, o.y + r.top), deck) << "top left is inside";
    }
    for (int preset = 0; preset < 12; ++preset) {
        const RECT r = ItemRect(kItemPresetsLit + preset);
        const POINT o = m_ui->GetOrigin();
        EXPECT_EQ(m_ui->HitTestFxPresets(o.x + (r.left + r.right) / 2, o.y + (r.top + r.bottom) / 2), preset);
    }
    EXPECT_EQ(m_ui->HitTestTrackLights(0, 0), 26);
    EXPECT_EQ(m_ui->HitTestFxPresets(0, 0), 26);
}

TEST_F(SongUIDisplays, PresetSelectionOnlyInTheRemixingStudio)
{
    m_ui->m_room = kRoomControlRoom;
    m_ui->DrawItem(kItemPresetsLit + 4);
    const std::vector<DWORD> before = CaptureSkin();
    m_ui->SelectFxPreset(4);
    EXPECT_EQ(CaptureSkin(), before) << "not even unlit";

    m_ui->m_room = kRoomRemixingStudio;
    m_ui->SelectFxPreset(12);  // beyond any bank: every button unlit
    for (int preset = 0; preset < 12; ++preset)
        ExpectShowsItem([] {}, kItemPresetsUnlit + preset, RECT{}, "preset button unlit");
}

TEST_F(SongUIDisplays, ButtonDrawersKeepToTheirGroups)
{
    const std::vector<DWORD> before = CaptureSkin();
    m_ui->DrawMacroButtonUp(12);
    m_ui->DrawRemixButtonDown(16);
    m_ui->DrawControlRoomButtonUp(-1);
    m_ui->DrawTrackLight1(16);
    EXPECT_EQ(CaptureSkin(), before) << "an index outside its group drew something";
    // The low 16 bits choose the button.
    ExpectShowsItem([this] { m_ui->DrawRemixButtonDown(0x10000 + 2); }, kItemRemixButtonsDown + 2, RECT{}, "record");
    // Macro and transformer buttons draw while frozen.
    m_ui->m_bFrozen = TRUE;
    ExpectShowsItem([this] { m_ui->DrawMacroButtonDown(11); }, kItemMacrosDown + 11, RECT{}, "macro 12 frozen");
    ExpectShowsItem([this] { m_ui->DrawTransformerOn(1); }, kItemTransformersLit + 1, RECT{}, "transformer B");
}

TEST_F(SongUIDisplays, MixPictureIsShownOrRefused)
{
    EXPECT_EQ(m_ui->ShowBitmapFile((ProgramFolder() + "/no such picture.bmp").c_str()), 0);
    const std::vector<DWORD> before = CaptureSkin();
    EXPECT_EQ(m_ui->ShowBitmapFile(SkinPath("splash.bmp").c_str()), 1);
    EXPECT_NE(CaptureSkin(), before);
    Screenshot("mix-picture");
}

// After a stop: the transport buttons up, the meters dark, the counter at
// zero, the beat lamps on the first beat and the bar lamps off.
TEST_F(SongUIDisplays, ResetTransportDisplayShowsTheStoppedTransport)
{
    for (int button : {0, 1, 2}) m_ui->DrawRemixButtonDown(button);
    m_ui->DrawStereoMeters(32767, 32767);
    m_ui->DrawBeatPulse(3);
    m_ui->DrawBarPulse(5);
    m_ui->ResetTransportDisplay();
    for (int item : {kItemRemixButtonsUp + 0, kItemRemixButtonsUp + 1, kItemRemixButtonsUp + 2, kItemMeterLedsUnlit + 9,
                     kItemMeterLedsUnlit + 19, kItemBeatLamps + 0, kItemBarLamps + 0, kItemBarLamps + 9})
        ExpectShowsItem([] {}, item, RECT{}, "after the reset");
}

// A mix's picture is usually a 24-bit .bmp: it shows in its own colours on
// the screen, and the skin drawn after it keeps the skin's.
TEST_F(SongUIDisplays, TwentyFourBitMixPictureShowsItsColours)
{
    m_ui->ShowControlRoom();
    const std::vector<DWORD> room = CaptureSkin();
    const std::string picture = ProgramFolder() + "/Party.bmp";
    WriteFile(picture, skin::EncodeBmp(Solid(640, 480, skin::Rgb{200, 40, 120}), 24, nullptr));
    EXPECT_EQ(m_ui->ShowBitmapFile(picture.c_str()), 1);
    // 200, 40, 120, to what a 16-bit screen keeps of it.
    EXPECT_EQ(PixelAt(320, 240) & 0xF8F8F8, 0xC82878u & 0xF8F8F8) << std::hex << PixelAt(320, 240);
    Screenshot("mix-picture-deep");
    ClearWindow();
    m_ui->ShowControlRoom();
    EXPECT_EQ(CaptureSkin(), room);
}

TEST_F(SongUIDisplays, PositionCounterShowsBarsAndHidesTicksOutsideTheEditingStudio)
{
    const RECT bars = {281, 435, 281 + 27, 450}, ticks = {331, 435, 331 + 27, 450};
    m_ui->DrawPositionCounter(0);
    const std::vector<DWORD> barsAtStart = Region(bars), ticksAtStart = Region(ticks);
    m_ui->DrawPositionCounter(1920 * 4 + 17);
    EXPECT_NE(Region(bars), barsAtStart);
    EXPECT_EQ(Region(ticks), ticksAtStart) << "the ticks field reads --- in the Remixing Studio";
    m_ui->m_room = kRoomEditingStudio;
    m_ui->DrawPositionCounter(1920 * 4 + 17);
    EXPECT_NE(Region(ticks), ticksAtStart);
}

}  // namespace
}  // namespace rendertest
