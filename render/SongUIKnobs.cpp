// The selected track's knobs and tempo dial, the beat and bar lamps, the
// turntables and the position counter.
#include "render/SongUI.h"

#include <cstdio>

#include "mfc/String.h"
#include "model/Song.h"
#include "render/GraphicDD.h"
#include "render/KnobFrames.h"
#include "util/ResStrings.h"

namespace {

// Number of the resource string that TempoDisplayText loads as its format.
constexpr UINT kIdsBpmFormat = 699;
constexpr int kCounterGlyphWidth = 9, kCounterGlyphHeight = 15;
// Layout positions of the counter's bars, beats and ticks fields.
constexpr POINT kCounterBars{281, 435}, kCounterBeats{316, 435}, kCounterTicks{331, 435};

// The turntables' spin animation counters (0-8), shared by the program.
int g_turntableCounters[2] = {0, 0};

std::string NumberText(int value) { return std::to_string(value); }

int TurntableFirstItem(int turntable) { return turntable == 0 ? kItemTurntable0 : kItemTurntable1; }

// The tempo display's text: the number put into string 699 ("%s BPM").
std::string TempoDisplayText(float bpm)
{
    const std::string number = knobframes::TempoNumberText(bpm);
    const CString format = LoadResString(kIdsBpmFormat);
    char text[64];
    // An empty format would lose the number, so "%s" stands in and the bare tempo is shown. A
    // result longer than 63 characters is cut to fit the buffer.
    std::snprintf(text, sizeof text, format.GetString()[0] ? format.GetString() : "%s", number.c_str());
    return text;
}

}  // namespace

void CSongUI::DrawItem(int item)
{
    if (CGraphicDD* sprite = Sprite(item)) sprite->DrawAt(m_originX, m_originY);
}

void CSongUI::DrawPanKnob(int pan)
{
    // Returning before the store keeps m_trackPan at the last value drawn here, which
    // SelectSliderMode later passes back in to repaint the knob.
    if (!IsRemixShown()) return;
    m_trackPan = BYTE(pan);
    // The frame comes from the full int, while the text comes from the stored byte, so pan should
    // arrive within 0 to 255 for the two to agree.
    DrawItem(kItemPanKnob + knobframes::PanKnobFrame(pan));
    DrawPanText(NumberText(m_trackPan).c_str());
}

void CSongUI::DrawVolumeKnob(int volume)
{
    if (!IsRemixShown()) return;
    m_trackVolume = BYTE(volume);
    DrawItem(kItemVolumeKnob + knobframes::VolumeKnobFrame(volume));
    DrawVolumeText(NumberText(m_trackVolume).c_str());
}

void CSongUI::DrawPitchKnob(int pitch)
{
    if (!IsRemixShown()) return;
    // Stored without the BYTE cast used for pan and volume, which would turn a transpose of -1
    // into 255.
    m_trackPitch = pitch;
    DrawItem(kItemPitchKnob + knobframes::PitchKnobFrame(pitch));
    DrawPitchText(NumberText(pitch).c_str());
}

void CSongUI::DrawTempo(float bpm)
{
    if (!IsRemixShown()) return;
    m_trackTempo = bpm;
    DrawItem(kItemTempoDial + knobframes::TempoDialFrame(bpm));
    DrawTempoText(TempoDisplayText(bpm).c_str());
}

void CSongUI::DrawBeatPulse(int beat)
{
    if (m_bFrozen) return;
    DrawItem(kItemBeatLamps + knobframes::BeatLampFrame(beat));
}

void CSongUI::DrawBarPulse(int bar)
{
    if (m_bFrozen) return;
    const knobframes::BarPulseFrames frames = knobframes::BarPulse(bar);
    DrawItem(kItemBarLamps + frames.first);
    // A bar can need one or two lamp frames; a negative second frame means there is just the first
    // to draw.
    if (frames.second >= 0) DrawItem(kItemBarLamps + frames.second);
}

void CSongUI::SetTurntableScratch(int turntable, double speed)
{
    // The number indexes two-element arrays here and in AnimateTurntable, so other values must be
    // turned away first.
    if (turntable != 0 && turntable != 1) return;
    // Only the direction matters; a slow scratch below one unit still spins.
    m_turntableSpin[turntable] = speed > 0 ? 1 : speed < 0 ? -1 : 0;
    // A platter that stops scratching while the song plays is put back to its rest picture at
    // once, without waiting for an animation step.
    if (m_turntableSpin[turntable] == 0 && g_pSong && g_pSong->IsPlaying() && !m_bFrozen)
        DrawItem(TurntableFirstItem(turntable) + knobframes::kTurntableRestFrame);
}

void CSongUI::AnimateTurntable(int turntable)
{
    if (turntable != 0 && turntable != 1) return;
    int& counter = g_turntableCounters[turntable];
    // Runs 0 to 8 and then wraps, so 8 is followed by 0. It advances even while the display is
    // frozen or no frame results, since drawing is decided afterwards.
    counter = (counter + 1) % 9;
    const int frame = knobframes::TurntableSpinFrame(turntable, m_turntableSpin[turntable], counter);
    if (frame >= 0 && !m_bFrozen) DrawItem(TurntableFirstItem(turntable) + frame);
}

void CSongUI::DrawCounterText(POINT at, const char* text)
{
    CGraphicDD* glyphs = Sprite(kItemCounterGlyphs);
    if (!glyphs) return;
    // The fields are given in layout coordinates, so the window origin is added here. With origin
    // 0 the bars start at 281 and the beats at 316: three 9-pixel glyphs end at 308, while a
    // fourth would end at 317 and touch the beats.
    int x = at.x + m_originX;
    const int y = at.y + m_originY;
    for (; *text; ++text) {
        const char c = *text;
        const int cell = knobframes::CounterGlyphCell(c);
        // The glyphs lie side by side in one strip. Cell 3, for example, is cut from x 27 to 36.
        glyphs->SetSourceRect(RECT{cell * kCounterGlyphWidth, 0, (cell + 1) * kCounterGlyphWidth, kCounterGlyphHeight});
        glyphs->SetDestRect(RECT{x, y, x + kCounterGlyphWidth, y + kCounterGlyphHeight});
        glyphs->Redraw();
        x += kCounterGlyphWidth;
    }
}

void CSongUI::DrawPositionCounter(DWORD tick)
{
    if (m_bFrozen) return;
    // Ticks are asked for just in the Editing Studio while nothing plays; having no song counts as
    // not playing.
    const bool showTicks = m_room == kRoomEditingStudio && !(g_pSong && g_pSong->IsPlaying());
    const knobframes::CounterFields fields = knobframes::PositionCounterFields(tick, showTicks);
    DrawCounterText(kCounterBars, fields.bars.c_str());
    DrawCounterText(kCounterBeats, fields.beats.c_str());
    DrawCounterText(kCounterTicks, fields.ticks.c_str());
}
