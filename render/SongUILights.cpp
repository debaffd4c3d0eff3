// The display state the track lights are drawn from, the lights themselves,
// the chaser and the hardware controller's deck lights.
#include "render/SongUI.h"

#include "mixer/ScratchController.h"
#include "model/KorvelEvent.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "render/TrackLights.h"
#include "util/USBController.h"

namespace {

constexpr int kDecks = tracklights::kDecks;

// The chaser's position (0-15), shared by the program.
int g_chaserPosition = 0;

bool IsDeck(int deck) { return deck >= 0 && deck < kDecks; }

// Paints the track lights' parts with the renderer's sprites.
class RendererLightPainter : public tracklights::TrackLightPainter {
public:
    // Holds a reference to the renderer, so the painter must not outlive it; the callers here
    // create one on the stack for a single update.
    explicit RendererLightPainter(CSongUI& ui) : m_ui(ui) {}
    // The state picks a set of sprites and DrawTrackLight adds the deck to it. A state whose first
    // item is 0 or less draws nothing.
    void DrawLight(int deck, int state) override { m_ui.DrawTrackLight(tracklights::FrameSetFirstItem(state), deck); }
    void DrawModeLamp(int word, bool lit) override
    {
        // There are two lamps but just one test: a word other than kHoldLampWord is drawn as the
        // lock lamp.
        if (word == tracklights::kHoldLampWord)
            m_ui.DrawItem(lit ? kItemSoloLampLit : kItemSoloLampUnlit);
        else
            m_ui.DrawItem(lit ? kItemLockLampLit : kItemLockLampUnlit);
    }
    void DrawSideLamps(int turntable, bool on) override
    {
        const int first = turntable == 0 ? (on ? kItemTurntable0LampsOn : kItemTurntable0LampsOff)
                                         : (on ? kItemTurntable1LampsOn : kItemTurntable1LampsOff);
        // Each side has five lamp sprites with consecutive item numbers, so the four first items
        // must each be followed by the rest of their set.
        for (int i = 0; i < 5; ++i) m_ui.DrawItem(first + i);
    }
    void SetTurntableScratch(int turntable, int value) override { m_ui.SetTurntableScratch(turntable, value); }
    void SendControllerLights() override { m_ui.SendControllerLights(); }
    void DrawCrossfader() override { m_ui.DrawCrossfader(); }
    void DrawTransformer(int side, bool on) override
    {
        if (on)
            m_ui.DrawTransformerOn(side);
        else
            m_ui.DrawTransformerOff(side);
    }
    void DrawMacroButtonsUp() override
    {
        for (int i = 0; i < 12; ++i) m_ui.DrawMacroButtonUp(i);
    }

private:
    CSongUI& m_ui;
};

// Gathers what the lights depend on besides the display state. Decks are marked as excluded just
// while punch-in is armed. UpdateTrackLights asks for the scratch speeds; RedrawAllTrackLights
// does not, which leaves the scratching entries at their defaults.
tracklights::LightConditions CurrentConditions(bool askScratch)
{
    tracklights::LightConditions conditions;
    if (g_pSong && g_pSong->m_punchArmed)
        for (int deck = 0; deck < kDecks; ++deck) conditions.punchExcluded[deck] = !g_pSong->m_punchDecks[deck];
    if (askScratch)
        for (int turntable = 0; turntable < 2; ++turntable)
            conditions.scratching[turntable] = g_ScratchController.GetScratchSpeed(turntable) != 0;
    return conditions;
}

}  // namespace

void CSongUI::ResetDisplayState()
{
    // The current and the previous block get the same words, so a later comparison finds no
    // leftover difference between them.
    for (SongSnapshot* block : {&m_displayState, &m_prevDisplayState}) {
        SHORT* words = block->values;
        // 6 is the word MarkDeckSelection gives a deck that is neither selected nor loaded.
        for (int i = 0; i <= 32; ++i) words[i] = 6;
        for (int i : {33, 34, 37, 40, 43, 141, 142, 144, 145, 146, 147}) words[i] = 0;
        // The middle of the song's 0 to 200 crossfader range.
        words[tracklights::kCrossfaderWord] = 100;
    }
    m_turntableSpin[0] = m_turntableSpin[1] = 0;
}

// Changes the current word and sends the controller lights at once, but paints nothing on the
// screen and leaves the previous state alone. The screen follows when UpdateTrackLights is called.
void CSongUI::SetTrackState(int deck, int state)
{
    if (!IsDeck(deck)) return;
    m_displayState.values[deck] = SHORT(state);
    SendControllerLights();
}

int CSongUI::GetTrackState(int deck) { return IsDeck(deck) ? m_displayState.values[deck] : 0; }

// Takes over a song's snapshot without painting. Deck words are reduced to their state category,
// while the listed control words are copied unchanged.
void CSongUI::LoadSongDisplayState(const SongSnapshot& state)
{
    // Must come before the loops below, which overwrite the current words that are to become the
    // previous ones.
    m_prevDisplayState = m_displayState;
    for (int deck = 0; deck < kDecks; ++deck)
        m_displayState.values[deck] = SHORT(CKorvelEvent::StateCategory(WORD(state.values[deck])));
    for (int i : {33, 34, 37, 40, 43, 143, 144, 145, 146, 147}) m_displayState.values[i] = state.values[i];
}

void CSongUI::MarkDeckSelection(CSong* song, int deck, bool select)
{
    CTrk* track = song ? song->GetDeckTrack(deck) : nullptr;
    // Without a song, or without a track on this deck, the deck's display word keeps its value.
    if (!track) return;
    if (select)
        track->Select();
    else
        track->Deselect();
    const bool loaded = track->IsLoaded() != 0;
    // Selection and loading together choose the word: selected gives 9 when loaded and 8 when
    // empty, deselected gives 7 and 6.
    m_displayState.values[deck] = select ? (loaded ? 9 : 8) : (loaded ? 7 : 6);
}

// Only the deck words move to the previous state: the rest of it (the
// controls' last drawn values) still names what the screen shows.
void CSongUI::SelectAllTrackLights(CSong* song)
{
    for (int deck = 0; deck < kDecks; ++deck) {
        // Saved before MarkDeckSelection replaces the word; the other way round, both blocks would
        // hold the new state and the change would be lost.
        m_prevDisplayState.values[deck] = m_displayState.values[deck];
        MarkDeckSelection(song, deck, true);
    }
    UpdateTrackLights();
}

void CSongUI::DeselectAllTrackLights(CSong* song)
{
    for (int deck = 0; deck < kDecks; ++deck) {
        m_prevDisplayState.values[deck] = m_displayState.values[deck];
        MarkDeckSelection(song, deck, false);
    }
    // With nothing selected, the current track and both platters point at the song's first empty
    // track, so they don't keep naming a deselected one.
    if (song) song->m_currentTrack = song->m_platterATrack = song->m_platterBTrack = song->m_emptyTracks[0];
    UpdateTrackLights();
}

void CSongUI::SelectTrackLight(int deck, CSong* song)
{
    if (!IsDeck(deck)) return;
    m_prevDisplayState = m_displayState;
    MarkDeckSelection(song, deck, true);
    UpdateTrackLights();
}

void CSongUI::UpdateTrackLights()
{
    // While frozen nothing is compared or painted; the two blocks stay as they are for a later
    // call.
    if (m_bFrozen) return;
    RendererLightPainter painter(*this);
    tracklights::UpdateTrackLights(m_displayState, m_prevDisplayState, CurrentConditions(true), painter);
}

void CSongUI::RedrawAllTrackLights()
{
    if (m_bFrozen) {
        // Nothing may be painted while frozen, yet the spin flags in the display state are still
        // cleared.
        tracklights::ClearSpinFlags(m_displayState);
        return;
    }
    RendererLightPainter painter(*this);
    tracklights::RedrawAllTrackLights(m_displayState, CurrentConditions(false), painter);
}

void CSongUI::SendControllerLights()
{
    // A song that is being read counts as active, just like one that plays.
    const bool active = g_pSong && (g_pSong->IsPlaying() || g_pSong->m_reading);
    g_USBController.SetAllLights(tracklights::ControllerLightMask(m_displayState.values, active));
}

void CSongUI::DrawTrackLight(int firstItem, int deck)
{
    // A first item of 0 or less means there is no light to draw. The deck check keeps the sum
    // below from running into the sprites of another set.
    if (m_bFrozen || firstItem <= 0 || !IsDeck(deck)) return;
    DrawItem(firstItem + deck);
}

void CSongUI::DrawTrackLight1(int deck) { DrawTrackLight(kItemLightsState1, deck); }
void CSongUI::DrawTrackLight2(int deck) { DrawTrackLight(kItemLightsState2And9, deck); }
void CSongUI::DrawTrackLight3(int deck) { DrawTrackLight(kItemLightsState3And7, deck); }
void CSongUI::DrawTrackLight4(int deck) { DrawTrackLight(kItemLightsState4, deck); }
void CSongUI::DrawTrackLight5(int deck) { DrawTrackLight(kItemLightsState5, deck); }
void CSongUI::DrawTrackLight6(int deck) { DrawTrackLight(kItemLightsState6, deck); }
void CSongUI::DrawTrackLight8(int deck) { DrawTrackLight(kItemLightsState8, deck); }

void CSongUI::StepTrackLightChaser(int mode)
{
    // The step is worked out even while frozen; just the drawing is held back, inside
    // DrawTrackLight.
    const tracklights::ChaserStep step = tracklights::StepChaser(g_chaserPosition, mode);
    // The old light is cleared before the new one is lit, so if both name the same deck the lit
    // picture is the one that remains.
    DrawTrackLight(kItemLightsState3And7, step.clearedDeck);
    DrawTrackLight(step.litFirstItem, step.litDeck);
}
