// The FX Studio's screen: the track and deck state it shows, and what the
// mouse hits (presses, releases and drags into commands; the hover test).
#include "rooms/DSPUI.h"

#include "fxoffline/TrackEffectRendering.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/FxValues.h"
#include "util/ResStrings.h"

using namespace fxlayout;

namespace {

// Pending controls of a press.
enum : short {
    // A transport press is stored as the button's own index, which TranslateRelease handles as 0
    // to 5, so the named values begin at 6.
    kPendingNone = -1,
    kPendingLoadPreset = 6,
    kPendingSavePreset = 7,
    kPendingDeckLamp = 9,
    kPendingLoopUp = 10,
    kPendingLoopDown = 11,
    kPendingHelp = 48,
    kPendingQuit = 49,
};

}  // namespace

// Slot state 2 marks a slot holding an effect and 0 an empty one; HitTest shows an effect's own
// name only for states above 1. A track without effects clears the slots and redraws the picture
// at once, while the other path leaves drawing to the caller.
void CDSPUI::BindTrack(CTrk& track)
{
    m_trackName = track.GetTitle();
    if (!track.HasEffects()) {
        ClearAllSlots();
        DrawEffectPicture();
        return;
    }
    m_typeText = "";
    for (int n = 0; n < kSlots; ++n) {
        TrackEffectSlot stored;
        track.GetEffect(n, stored);
        EffectFromTrackSlot(stored, m_slots[n]);
        m_slotState[n] = m_slots[n].m_type != 0 ? 2 : 0;
    }
}

// State 0 means no song, no track or an empty track, and ChooseDeck refuses such a deck. The
// chosen deck is stored here as given, without that test.
void CDSPUI::SetDeckLamps(CSong* song, int deck)
{
    for (int d = 0; d < kDecks; ++d) {
        CTrk* track = song ? song->GetDeckTrack(d) : nullptr;
        m_deckState[d] = !track || track->IsEmpty() ? 0 : 2;
    }
    m_chosenDeck = deck;
}

// An index out of range or a deck in state 0 leaves the former choice standing.
void CDSPUI::ChooseDeck(int deck)
{
    if (deck >= 0 && deck < kDecks && m_deckState[deck] != 0) m_chosenDeck = deck;
}

// An item without a sprite counts as not hit, so callers need no null test of their own.
bool CDSPUI::HitItem(int item, int x, int y) const
{
    const CGraphicDD* sprite = Sprite(item);
    return sprite && sprite->HitTest(x, y);
}

// Layout rectangles are relative to the screen's origin, so the origin is taken off the mouse
// position first: with m_originX at 100, a mouse x of 130 is tested as 30. The knob rectangles are
// compared with the mouse directly instead.
bool CDSPUI::InLayout(const LayoutRect& r, int x, int y) const { return r.Contains(x - m_originX, y - m_originY); }

// Slot buttons lie two items apart, so slot 3 is tested with item kItemSlotButtons + 6.
bool CDSPUI::IsOverSlotButton(int x, int y) const
{
    for (int n = 0; n < kSlots; ++n)
        if (HitItem(kItemSlotButtons + 2 * n, x, y)) return true;
    return false;
}

// The value follows from the height alone, measured from the top of the drag travel; the x
// argument is ignored. With no current effect, an index out of range or an unused parameter
// nothing changes, so callers may pass a fader they have not checked.
void CDSPUI::SetParamFromY(int param, int, int y)
{
    if (!m_pCurrentEffect || param < 0 || param >= kFaders) return;
    CDSPEffect& e = *m_pCurrentEffect;
    if (e.m_kinds[param] == kKindNone) return;
    e.m_values[param] = fxvalues::ValueFromDrop(y - (m_originY + kDragTop), kKnobTravel, e.m_minimums[param],
                                                e.m_maximums[param], e.m_kinds[param]);
}

// The first hit wins. Buttons are drawn pressed and remembered in m_pendingControl, and their
// command comes from OnLButtonUp; slots and faders act on the press itself, and a grabbed fader
// returns its index.
int CDSPUI::OnLButtonDown(int x, int y, CSong* song)
{
    // Cleared first, so that a press on nothing cannot leave an earlier command or parameter name
    // for the release to complete.
    m_pendingControl = kPendingNone;
    m_pressX = m_mouseX = x;
    m_pressY = m_mouseY = y;
    m_pressedParam = -1;
    for (int i = 0; i < kTransportButtons; ++i)
        if (HitItem(kItemTransportDown + i, x, y)) {
            DrawTransportDown(i);
            m_pendingControl = static_cast<short>(i);
            return kCommandNone;
        }
    // The item tested and the item drawn are separate because Quit is hit through its raised
    // sprite but drawn with its pressed one.
    const struct {
        int hitItem;
        int drawItem;
        short pending;
    } buttons[] = {{kDspHelpLit, kDspHelpLit, kPendingHelp},
                   {kDspQuitUp, kDspQuitDown, kPendingQuit},
                   {kItemLoadPresetDown, kItemLoadPresetDown, kPendingLoadPreset},
                   {kItemSavePresetDown, kItemSavePresetDown, kPendingSavePreset},
                   {kItemLoopUpDown, kItemLoopUpDown, kPendingLoopUp},
                   {kItemLoopDownDown, kItemLoopDownDown, kPendingLoopDown}};
    for (const auto& b : buttons)
        if (HitItem(b.hitItem, x, y)) {
            DrawSprite(b.drawItem);
            m_pendingControl = b.pending;
            return kCommandNone;
        }
    for (int i = 0; i < kDecks; ++i)
        if (HitItem(kItemDeckLampsFull + i, x, y)) {
            // With a song the lamp's index is mapped by InputToDeck before the choice; without one
            // it is used as the deck number.
            ChooseDeck(song ? CSong::InputToDeck(i) : i);
            DrawDeckLamps();
            m_pendingControl = kPendingDeckLamp;
            return kCommandNone;
        }
    for (int n = 0; n < kSlots; ++n)
        if (HitItem(kItemSlotButtons + 2 * n, x, y)) {
            // Pressing the slot already chosen does nothing, so its state is not loaded again.
            if (n != m_currentSlot) {
                SelectSlot(n);
                ChangeSlot(n);
            }
            return kCommandNone;
        }
    // Everything below reads the current effect, so this test has to stay ahead of the parameter
    // names, knobs and tracks.
    if (!m_pCurrentEffect) return kCommandNone;
    for (int i = 0; i < kFaders; ++i)
        if (InLayout(ParamNameArea(i), x, y)) {
            // A name only notes the press. OnLButtonUp gives command 8 when the release falls on
            // the same name.
            if (m_pCurrentEffect->m_kinds[i] != kKindNone) m_pressedParam = i;
            return kCommandNone;
        }
    // Sets the value before drawing the picture and the fader, so both show the new one. A
    // non-negative m_draggedFader is what lets OnMouseDrag act until the release clears it.
    auto grab = [this, x, y](int i) {
        SetParamFromY(i, x, y);
        DrawParamPicture(i);
        m_draggedFader = i;
        DrawFader(i);
        return i;
    };
    // All knobs are tested before any track, so a knob takes the press where it lies over a track.
    // The right and bottom edges are outside.
    for (int i = 0; i < kFaders; ++i) {
        const RECT& knob = m_knobRects[i];
        if (x >= knob.left && x < knob.right && y >= knob.top && y < knob.bottom) return grab(i);
    }
    for (int i = 0; i < kFaders; ++i)
        if (HitItem(kItemFaderTracks + i, x, y)) {
            const short kind = m_pCurrentEffect->m_kinds[i];
            // A press on the track beside the knob moves the fader only for kinds from kKindSwitch
            // to kKindSpeed; for other kinds the press is used up without effect.
            return kind >= kKindSwitch && kind <= kKindSpeed ? grab(i) : kCommandNone;
        }
    return kCommandNone;
}

// Raises the pressed button and turns the pending control into its command. A control without a
// case leaves the command as the caller set it.
void CDSPUI::TranslateRelease(int& command)
{
    switch (m_pendingControl) {
    case 0:
        // Stop raises Play as well, since Play's own release leaves it drawn down.
        DrawTransportUp(1);
        DrawTransportUp(0);
        command = 0;
        break;
    case 1: command = 1; break;  // Play stays down until the preview stops
    case 2:
    case 3:
    case 4:
        DrawTransportUp(m_pendingControl);
        command = m_pendingControl;
        break;
    case 5:
        DrawTransportUp(5);
        command = 28;
        break;
    case kPendingLoadPreset:
    case kPendingSavePreset:
        // The preset buttons are numbered from 0: load gives 6 - 6 = 0 and save 7 - 6 = 1. Their
        // pending values serve as the commands too.
        DrawPresetButtonUp(m_pendingControl - kPendingLoadPreset);
        command = m_pendingControl;
        break;
    case kPendingDeckLamp: command = 32816; break;
    case kPendingLoopUp:
        DrawLoopButtonUp(0);
        command = 32817;
        break;
    case kPendingLoopDown:
        DrawLoopButtonUp(1);
        command = 32818;
        break;
    case kPendingHelp: command = 29; break;
    case kPendingQuit: command = 32804; break;
    default: break;
    }
}

// Ends a drag first, then translates the pending control, then looks at the parameter names, whose
// result takes precedence over the command.
int CDSPUI::OnLButtonUp(int x, int y, CSong*)
{
    if (m_draggedFader >= 0) {
        const int fader = m_draggedFader;
        // Cleared before the redraw, so DrawFader runs with the drag already over.
        m_draggedFader = -1;
        DrawFader(fader);
        DrawEffectPicture();
    }
    int command = kCommandNone;
    if (m_pendingControl != kPendingNone) {
        TranslateRelease(command);
        m_pendingControl = kPendingNone;
    }
    for (int i = 0; i < kFaders && m_pCurrentEffect; ++i)
        if (InLayout(ParamNameArea(i), x, y)) {
            if (m_pCurrentEffect->m_kinds[i] == kKindNone) return kCommandNone;
            // A press on name 2 released on name 3 is no click on either, and the command found
            // above is returned.
            if (i == m_pressedParam) return 8;
        }
    return command;
}

// While a drag is on, the fader whose track is under the mouse is set, which need not be the one
// grabbed, so one drag can sweep across several. Off the tracks nothing changes.
int CDSPUI::OnMouseDrag(int x, int y, CSong*)
{
    m_mouseX = x;
    m_mouseY = y;
    if (m_draggedFader < 0) return kCommandNone;
    for (int i = 0; i < kFaders; ++i)
        if (HitItem(kItemFaderTracks + i, x, y)) {
            SetParamFromY(i, x, y);
            DrawParamPicture(i);
            DrawFader(i);
            return i;
        }
    return kCommandNone;
}

// Gives the same command, 6, as releasing the load preset button, after selecting the slot, so
// that the command finds that slot chosen.
int CDSPUI::OnLButtonDblClk(int x, int y, CSong*)
{
    for (int n = 0; n < kSlots; ++n)
        if (HitItem(kItemSlotButtons + 2 * n, x, y)) {
            SelectSlot(n);
            return 6;
        }
    return kCommandNone;
}

// Sets the help topic and, if asked, the sprite of what lies under the mouse. The result is an
// index within its group: 0 may be the first transport button, Help, slot 0 or fader 0, so the
// sprite is needed to tell them apart.
int CDSPUI::HitTest(int x, int y, CGraphicDD** sprite)
{
    CBubbleHelp* help = g_pBubbleHelp;
    if (help) help->ClearTopic();
    auto topic = [help](const char* key, UINT id) {
        if (help) help->SetTopic(key, id);
    };
    auto topicText = [help](const char* key, const char* text) {
        if (help) help->SetTopicText(key, text);
    };
    auto button = [&](int item) {
        if (sprite) *sprite = Sprite(item);
    };
    // Areas without a sprite of their own share m_hoverMarker, so the next such hit overwrites it.
    // With the origin at 100, a rectangle from 10 to 40 gives placement 10, source 0 to 30 and
    // destination 110 to 140.
    auto marker = [&](const LayoutRect& r) {
        m_hoverMarker.SetPlacement(r.left, r.top);
        m_hoverMarker.SetSourceRect(RECT{0, 0, r.right - r.left, r.bottom - r.top});
        m_hoverMarker.SetDestRect(RECT{m_originX + r.left, m_originY + r.top, m_originX + r.right, m_originY + r.bottom});
        if (sprite) *sprite = &m_hoverMarker;
    };
    static const char* const kTransportKeys[kTransportButtons] = {"hlpx_stop_fx", "hlpx_play_fx", "hlpx_load_to_mix",
                                                                  "hlpx_load_sound", "hlpx_save_as_track", "hlpx_back"};
    static const UINT kTransportTexts[kTransportButtons] = {304, 209, 211, 196, 288, 195};
    for (int i = 0; i < kTransportButtons; ++i)
        if (HitItem(kItemTransportDown + i, x, y)) {
            topic(kTransportKeys[i], kTransportTexts[i]);
            button(kItemTransportDown + i);
            return i;
        }
    // The comma operator runs the helpers from left to right and returns the last value.
    if (HitItem(kDspHelpLit, x, y)) return topic("hlpx_help", 183), button(kDspHelpLit), 0;
    if (HitItem(kDspQuitUp, x, y)) return topic("hlpx_quit", 184), button(kDspQuitUp), 1;
    for (int n = 0; n < kSlots; ++n)
        if (HitItem(kItemSlotButtons + 2 * n, x, y)) {
            if (m_slotState[n] <= 1)
                topic("hlpx_fx_selector", 294);
            else
                topicText("hlpx_fx_selector", m_slots[n].m_secondName);
            button(kItemSlotButtons + 2 * n);
            return n;
        }
    for (int n = 0; n < kSlots; ++n) {
        const LayoutRect row{kSlotNameX, kSlotNameY[n], 171, kSlotNameY[n] + 15};
        if (InLayout(row, x, y)) return topicText("hlpx_effect_name", "DSP Effect Name"), marker(row), 314;
    }
    if (HitItem(kItemLoadPresetDown, x, y)) return topic("hlpx_load_preset", 290), button(kItemLoadPresetDown), 0;
    if (HitItem(kItemSavePresetDown, x, y)) return topic("hlpx_save_preset", 291), button(kItemSavePresetDown), 1;
    if (HitItem(kItemLoopUpDown, x, y)) return topic("hlpx_loop_length", 292), button(kItemLoopUpDown), 0;
    if (HitItem(kItemLoopDownDown, x, y)) return topic("hlpx_loop_length", 292), button(kItemLoopDownDown), 1;
    for (int i = 0; i < kFaders; ++i)
        if (InLayout(ParamNameArea(i), x, y)) {
            const bool used = m_pCurrentEffect && m_pCurrentEffect->m_kinds[i] != kKindNone;
            if (used)
                topicText("hlpx_fader_details", m_pCurrentEffect->GetParamDescription(i));
            else
                topic("hlpx_fader_details", 0);
            marker(ParamNameArea(i));
            return i;
        }
    for (int i = 0; i < kFaders; ++i) {
        const RECT& k = m_knobRects[i];
        if (x >= k.left && x < k.right && y >= k.top && y < k.bottom) {
            topic("hlpx_fader", 0);
            // Knob rectangles already contain the origin, which is taken off here because marker
            // adds it again.
            marker({k.left - m_originX, k.top - m_originY, k.right - m_originX, k.bottom - m_originY});
            return i;
        }
    }
    if (InLayout(kTypeHover, x, y)) return topicText("hlpx_effect_type_name", "DSP Type Name"), marker(kTypeHover), 354;
    if (InLayout(kTrackNameHover, x, y))
        return topicText("hlpx_ed_track_name_display", "Track Name"), marker(kTrackNameHover), 357;
    // These areas answer only while help is on; otherwise the mouse over them counts as over
    // nothing.
    if (help && help->IsHelpOn()) {
        static const char* const kHotKeys[5] = {"hlpx_loop_length", "hlpx_korvel_cap", "hlpx_dsp_icon",
                                                "hlpx_tiny_turntables", "hlpx_mix_megs_display"};
        for (int i = 0; i < 5; ++i)
            if (InLayout(kHotAreas[i], x, y)) return topic(kHotKeys[i], 0), marker(kHotAreas[i]), i;
    }
    topic("hlpx_none", 0);
    if (sprite) *sprite = nullptr;
    return kCommandNone;
}
