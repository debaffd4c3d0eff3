// Hover tests of the Remixing Studio, the Control Room, the Recording
// Studio and the credits screen: the control under the pointer, the
// bubble-help topic it carries, and the sprite the bubble stands above.
#include "render/SongUI.h"

#include "mixer/RealTimeDSPPresets.h"
#include "render/BubbleHelp.h"
#include "app/MainWindow.h"
#include "render/GraphicDD.h"
#include "util/ResStrings.h"

namespace {

// Finds what the pointer is over by testing a room's controls in a fixed order, where the first
// hit wins. Each hit sets three things that belong together: the bubble's topic, the anchor sprite
// and the returned index. Sprites serve as their own anchor, while plain rectangles borrow the
// renderer's one pseudo-sprite, which is moved for each use and so holds only the latest place.
// The index counts within the group that was hit, so the same number can come from different
// groups, and 26 means none.
struct Topic {
    const char* key;
    UINT text;  // string id, 0: none
};

// Entry i belongs to the sprite kItemRemixButtonsUp + i, so the order must follow the skin items.
const Topic kRemixButtonTopics[16] = {
    {"hlpx_stop_mix", 193},        {"hlpx_play_mix", 192},      {"hlpx_record_mix", 194},
    {"hlpx_open_mix", 177},        {"hlpx_save_mix", 178},      {"hlpx_back", 195},
    {"hlpx_fx", 186},              {"hlpx_editing", 187},       {"hlpx_volume_controls", 357},
    {"hlpx_clear_session", 336},   {"hlpx_new_mix", 176},       {"hlpx_load_track", 196},
    {"hlpx_recording", 181},       {"hlpx_copy_sound", 339},    {"hlpx_cut_sound", 340},
    {"hlpx_paste_sound", 341},
};
// In the order of the slider modes: pan, tempo, volume, pitch.
const Topic kSliderModeTopics[4] = {
    {"hlpx_panning", 226}, {"hlpx_tempo", 225}, {"hlpx_volume", 227}, {"hlpx_pitch", 228}};
const Topic kHelpQuitTopics[2] = {{"hlpx_help_off", 183}, {"hlpx_quit", 184}};
// By hover area; the empty areas carry nothing.
const Topic kRemixAreaTopics[songui::kRemixHotAreas] = {
    {"hlpx_cross_fader", 5030},
    {"hlpx_track_name_display", 5031},
    {"hlpx_remix_counter", 0},
    {"hlpx_remix_lock", 0},
    {"hlpx_remix_solo", 0},
    {"hlpx_remix_pulse", 0},
    {"hlpx_mix_megs_display", 0},
    {"hlpx_remix_pulse", 0},
    {"hlpx_swev_name", 0},
    {"hlpx_swev_control", 5034},
    {"hlpx_remix_bar_pulse", 0},
    {"hlpx_remix_bar_pulse", 0},
    {}, {},
    {"hlpx_remix_macros", 5035},
    {"hlpx_remix_transformer_a", 5036},
    {"hlpx_remix_transformer_b", 5037},
    {}, {}, {}, {}, {},
    {"hlpx_remix_strobe", 5065},
    {"hlpx_remix_strobe", 5065},
    {}, {}, {}, {},
};
// Indexed like the sprites from kItemControlButtonsUp; entries 5 to 8 are the doors, which
// kDoorFirst relies on.
const Topic kControlRoomTopics[9] = {
    {"hlpx_new_mix", 176},   {"hlpx_open_mix", 177},  {"hlpx_save_mix", 178},
    {"hlpx_export", 179},    {"hlpx_options", 180},   {"hlpx_remixing", 182},
    {"hlpx_recording", 181}, {"hlpx_editing", 187},   {"hlpx_fx", 186},
};
// Indexed like the sprites from kItemRecordingButtonsUp; the first six are the ones whose bubble
// is raised.
const Topic kRecordingTopics[12] = {
    {"hlpx_stop_recording", 208},  {"hlpx_play_recording", 209}, {"hlpx_record_recording", 210},
    {"hlpx_load_to_mix", 211},     {"hlpx_save_wav", 212},       {"hlpx_back", 195},
    {"hlpx_metronome", 352},       {"hlpx_gain_adjustment", 353}, {"hlpx_silence_trim", 354},
    {"hlpx_edit_sound_file", 355}, {"hlpx_cdplayer_controls", 356}, {"hlpx_volume_controls", 357},
};
const Topic kCreditsTopics[3] = {{"hlpx_help_off", 183}, {"hlpx_return", 185}, {"hlpx_none", 690}};

constexpr int kNone = CSongUI::kCommandNone;
// The doors of the Control Room answer only well inside their pictures.
constexpr int kDoorFirst = 5, kDoorInset = 40;
// Buttons of the Recording Studio whose bubble stands a little higher.
constexpr int kRaise = 20;

void SetTopic(const Topic& topic)
{
    // The bubble help may not exist, in which case the hit tests still return their index and
    // anchor.
    if (g_pBubbleHelp)
        g_pBubbleHelp->SetTopic(topic.key, topic.text);
}

void ClearTopic()
{
    if (g_pBubbleHelp)
        g_pBubbleHelp->ClearTopic();
}

bool IsHelpOn() { return g_pBubbleHelp && g_pBubbleHelp->IsHelpOn(); }

// Nothing under the pointer.
int Nothing(CGraphicDD** anchor)
{
    *anchor = nullptr;
    SetTopic({"hlpx_none", 0});
    return kNone;
}

// Aims the renderer's pseudo-sprite at `area` (window coordinates) so that a
// bubble can stand above a place that is no sprite.
CGraphicDD* AimAnchor(CSongUI& ui, const RECT& area)
{
    CGraphicDD* anchor = ui.m_pHotAreaAnchor;
    if (anchor) {
        // The placement is in layout coordinates and the destination in window coordinates, so
        // both must be set from the same area. With the origin at (80, 60), an area at (180, 260)
        // gets the placement (100, 200).
        anchor->SetPlacement(area.left - ui.m_originX, area.top - ui.m_originY);
        anchor->SetDestRect(area);
    }
    return anchor;
}

// The pseudo-sprite over `sprite`, raised by 20 pixels.
CGraphicDD* AimAnchorAbove(CSongUI& ui, const CGraphicDD& sprite)
{
    RECT area = sprite.DestRect();
    OffsetRect(&area, 0, -kRaise);
    CGraphicDD* anchor = AimAnchor(ui, area);
    // Replaces the placement AimAnchor worked out from the destination with the sprite's own one,
    // raised by the same amount.
    if (anchor)
        anchor->SetPlacement(sprite.PlacementX(), sprite.PlacementY() - kRaise);
    return anchor;
}

// Help and quit, the same in every room; -1 when neither is hit.
int HitHelpQuit(CSongUI& ui, int x, int y, CGraphicDD** anchor, bool raised)
{
    const CGraphicDD* help = ui.Sprite(kItemHelpLit);
    const CGraphicDD* quit = ui.Sprite(kItemQuitUp);
    // Help is tested first. The lit and up sprites stand for both controls, whichever picture is
    // on the screen.
    const int which = help && help->HitTest(x, y) ? 0 : quit && quit->HitTest(x, y) ? 1 : -1;
    if (which < 0)
        return -1;
    CGraphicDD* sprite = ui.Sprite(which == 0 ? kItemHelpLit : kItemQuitUp);
    *anchor = raised ? AimAnchorAbove(ui, *sprite) : sprite;
    SetTopic(kHelpQuitTopics[which]);
    return which;
}

}  // namespace

int CSongUI::HelpHitTestRemix(int x, int y, CGraphicDD** anchor)
{
    // Leaves the topic as it is, unlike the other ways out of this method.
    if (m_room == kRoomCredits) {
        *anchor = nullptr;
        return kNone;
    }
    // The presets name their effect, before the topic is cleared.
    const int preset = HitTestFxPresets(x, y);
    if (preset != kNone) {
        *anchor = Sprite(kItemPresetsLit + preset);
        CString text = LoadResString(613);
        // The slot name fills the %s of the string; without a preset bank it is replaced by
        // nothing.
        text.Replace("%s", g_pDSPPresets ? g_pDSPPresets->GetSlotName(preset) : CString());
        if (g_pBubbleHelp)
            g_pBubbleHelp->SetTopicText("hlpx_swev_effect", text);
        return preset;
    }
    // Reached only when no preset was hit, so a topic left from an earlier call does not outlive
    // the pointer's move.
    ClearTopic();

    struct Group {
        int firstItem, count;
        const Topic* topics;
    } const groups[] = {
        {kItemRemixButtonsUp, 16, kRemixButtonTopics},
        {kItemSliderModeLit, 4, kSliderModeTopics},
    };
    // Both groups return their bare index: remix button 2 and slider mode 2 both give 2, and only
    // the anchor and topic tell them apart.
    for (const Group& group : groups) {
        const int i = HitTestGroup(group.firstItem, group.count, x, y);
        if (i != kNone) {
            *anchor = Sprite(group.firstItem + i);
            SetTopic(group.topics[i]);
            return i;
        }
    }
    const int helpQuit = HitHelpQuit(*this, x, y, anchor, false);
    if (helpQuit >= 0)
        return helpQuit;

    const int track = HitTestGroup(kItemLightsState1, kTrackLights, x, y);
    if (track != kNone) {
        *anchor = Sprite(kItemLightsState1 + track);
        SetTopic({"hlpx_track_indicator_lights", 0});
        // The anchor and topic are set either way, but the light counts as a hit only while help
        // is on.
        return IsHelpOn() ? track : kNone;
    }

    for (int area = 0; area < songui::kRemixHotAreas; ++area) {
        // Areas without a key are skipped even if the point lies in them. The last area with a
        // topic is 23, so a returned area cannot be mistaken for 26, the value for none.
        if (!kRemixAreaTopics[area].key || !::PtInRect(&m_remixHotAreas[area], POINT{x, y}))
            continue;
        *anchor = AimAnchor(*this, m_remixHotAreas[area]);
        SetTopic(kRemixAreaTopics[area]);
        return area;
    }
    return Nothing(anchor);
}

int CSongUI::HelpHitTestControlRoom(int x, int y, CGraphicDD** anchor)
{
    ClearTopic();
    for (int i = 0; i < 9; ++i) {
        CGraphicDD* button = Sprite(kItemControlButtonsUp + i);
        if (!button)
            continue;
        RECT area = button->DestRect();
        // A negative inflation shrinks the rectangle by 40 pixels on every side: a door of 200 x
        // 150 answers only in its middle 120 x 70. This works on a copy, so the sprite's own
        // rectangle keeps its size.
        if (i >= kDoorFirst)
            InflateRect(&area, -kDoorInset, -kDoorInset);
        if (!::PtInRect(&area, POINT{x, y}))
            continue;
        *anchor = button;
        SetTopic(kControlRoomTopics[i]);
        return i;
    }
    const int helpQuit = HitHelpQuit(*this, x, y, anchor, false);
    if (helpQuit >= 0)
        return helpQuit;
    if (::PtInRect(&m_controlRoomHotArea, POINT{x, y})) {
        *anchor = AimAnchor(*this, m_controlRoomHotArea);
        SetTopic({"hlpx_mix_megs_display", 0});
        // The 0 is the same number as the first button's; with help off the area gives its anchor
        // and topic but no hit.
        return IsHelpOn() ? 0 : kNone;
    }
    return Nothing(anchor);
}

int CSongUI::HelpHitTestRecording(int x, int y, CGraphicDD** anchor)
{
    ClearTopic();
    const int button = HitTestGroup(kItemRecordingButtonsUp, 12, x, y);
    if (button != kNone) {
        CGraphicDD* sprite = Sprite(kItemRecordingButtonsUp + button);
        // Moves the shared pseudo-sprite for every button, though only buttons 0 to 5 use it as
        // their anchor; the others stand under their bubble themselves.
        CGraphicDD* raised = AimAnchorAbove(*this, *sprite);
        *anchor = button <= 5 ? raised : sprite;
        SetTopic(kRecordingTopics[button]);
        return button;
    }
    // Raised here, unlike in the Remixing Studio and the Control Room.
    const int helpQuit = HitHelpQuit(*this, x, y, anchor, true);
    if (helpQuit >= 0)
        return helpQuit;
    for (int area = 0; area < songui::kRecordingHotAreas; ++area) {
        if (!::PtInRect(&m_recordingHotAreas[area], POINT{x, y}))
            continue;
        *anchor = AimAnchor(*this, m_recordingHotAreas[area]);
        // Only area 2 has a topic. The others still hand back an anchor and end the search, so
        // Nothing does not set its own topic for them.
        if (area != 2)
            return kNone;  // the topic stays cleared
        SetTopic({"hlpx_remix_counter", 0});
        return area;
    }
    return Nothing(anchor);
}

int CSongUI::HelpHitTestCredits(int x, int y, CGraphicDD** anchor)
{
    // Static, so the cursor is loaded on the first call only.
    static HCURSOR hand = ::LoadCursorA(g_hInstance, MAKEINTRESOURCEA(701));
    ClearTopic();
    const int button = HitTestGroup(kItemCreditsButtonsUp, 3, x, y);
    if (button != kNone) {
        *anchor = Sprite(kItemCreditsButtonsUp + button);
        SetTopic(kCreditsTopics[button]);
        // Button 2 is the web link, the one button here that reacts to hovering: it is drawn
        // pressed and the pointer becomes the hand.
        if (button == 2) {
            DrawCreditsButtonDown(2);
            ::SetCursor(hand);
            m_bLinkLit = 1;
        }
        return button;
    }
    // The flag limits this to the first call that finds no button after the link was lit; later
    // moves over empty space neither redraw the link nor set the cursor.
    if (m_bLinkLit) {
        DrawCreditsButtonUp(2);
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
        m_bLinkLit = 0;
    }
    return Nothing(anchor);
}
