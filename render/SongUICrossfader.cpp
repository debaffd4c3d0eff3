// The crossfader knob of the Remixing Studio: drawn for the song's position
// (0..200, 100 the centre) over 102 pixels of groove, with a detent picture
// for a moment when it stands at an end or the centre.
#include "render/SongUICrossfader.h"

#include "model/SessionList.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/SongUI.h"
#include "render/SongUISliderDrag.h"
#include "util/USBController.h"

#include <algorithm>

namespace {

// Turns mouse drags into crossfader positions of the song and paints the knob from the song, not
// from the mouse. A press must come before any move, because it records the start position to
// which each move adds its delta. The highlight flag is set by press, double click and move, and
// stays set until EndCrossfaderHighlight clears it. The drawing also remembers where it put the
// knob, so that the next drawing can erase it there.
constexpr int kLeftDetent = 0, kCentreDetent = 1, kRightDetent = 2, kPlainKnob = 3;

int KnobPicture(int position, bool highlight)
{
    if (!highlight)
        return kPlainKnob;
    // Only the exact positions have a detent picture: 100 highlighted gives the centre one, 99 or
    // 101 the plain knob.
    switch (position) {
    case 0:
        return kLeftDetent;
    case 100:
        return kCentreDetent;
    case 200:
        return kRightDetent;
    default:
        return kPlainKnob;
    }
}

}  // namespace

bool CrossfaderGrooveHit(const CSongUI& ui, int x, int y)
{
    return kCrossfaderGroove.Moved(ui.m_originX, ui.m_originY).Contains(x, y);
}

bool PressCrossfader(CSongUI& ui, CSong& song)
{
    if (g_USBController.IsCrossfaderActive())
        return false;
    // Without an armed punch, a session 0 that has content can be changed only in record mode.
    if (!song.m_punchArmed && song.GetSession(0).HasContent() && !(song.m_modeBits & kModeRecord))
        return false;
    // An armed punch skips the test above and has its own: the tick must lie from punch-in to
    // punch-out, both included, and the punch must cover the crossfader.
    if (song.m_punchArmed) {
        const DWORD tick = song.GetCurrentTick();
        if (tick < song.m_punchIn || tick > song.m_punchOut || !song.m_punchCrossfader)
            return false;
    }
    ui.m_crossfaderDrag = 1;
    ui.m_crossfaderHighlight = 1;
    ui.DrawCrossfader();
    // Kept in the scale CrossfaderAfterDrag starts from, so MoveCrossfader can add its delta
    // directly.
    ui.m_crossfaderStart = static_cast<SHORT>(CrossfaderBeforeStretch(song.GetCrossfader()));
    return true;
}

void DoubleClickCrossfader(CSongUI& ui, int x, int y, CSong& song)
{
    int position;
    if (!CrossfaderGrooveHit(ui, x, y) || g_USBController.GetCrossfader(&position))
        return;
    ui.m_crossfaderDrag = 1;
    song.SetCrossfader(100);
    ui.m_crossfaderHighlight = 1;
}

void CSongUI::DrawCrossfader()
{
    if (m_bFrozen)
        return;
    // Without a song the knob stands at the centre.
    const int position = std::clamp(g_pSong ? g_pSong->GetCrossfader() : 100, 0, 200);
    if (m_room != kRoomRemixingStudio)
        return;
    CGraphicDD* background = Sprite(kItemRemixBackground);
    CGraphicDD* knob = Sprite(kItemCrossfaderKnob + KnobPicture(position, m_crossfaderHighlight));
    CGraphicDD* plain = Sprite(kItemCrossfaderKnob + kPlainKnob);
    if (!background || !knob || !plain)
        return;  // no graphics yet

    // Erase the knob where it was, from the background underneath.
    background->DrawPart(m_originX, m_originY, m_crossfaderKnob);
    background->ResetSourceRect();

    const int offset = CrossfaderKnobOffset(position);
    const int left = songui::kCrossfaderKnob.left + offset, top = songui::kCrossfaderKnob.top;
    knob->DrawAt(m_originX + left, m_originY + top);
    // Layout coordinates, as DrawPart above gets the origin separately; the size is the plain
    // knob's whichever picture was drawn.
    m_crossfaderKnob = RECT{left, top, left + plain->Width(), top + plain->Height()};
}

void CSongUI::MoveCrossfader(int delta, CSong* song)
{
    if (m_room != kRoomRemixingStudio || !song)
        return;
    // Counted from the start of the drag, not from the last move, so repeated moves do not add up.
    song->SetCrossfader(CrossfaderAfterDrag(m_crossfaderStart, delta));
    m_crossfaderHighlight = 1;
    // While the clock runs the display update draws the knob.
    if (!song->IsClockRunning())
        DrawCrossfader();
}

void CSongUI::EndCrossfaderHighlight()
{
    m_crossfaderHighlight = 0;
    DrawCrossfader();
}
