/*
 * Splits a tick position into one-based bar and beat plus a zero-based tick, joins them again, and
 * formats each field as the text to draw.
 */
#include "rooms/editing/EditCounter.h"

#include "render/KnobFrames.h"

#include <cstdio>

CEditCounter::CEditCounter(CGraphicDD* glyphs) : m_glyphs(glyphs)
{
    SetTicks(0);
    // Has to follow SetTicks, which sets both to 1; GetTicks gives no real position until SetTicks
    // is called again.
    if (m_glyphs) m_bar = m_beat = -1;
}

void CEditCounter::SetTicks(int ticks)
{
    // Tick 2500 becomes bar 2, beat 2, tick 100: one whole bar leaves 580, which holds one beat
    // and 100 ticks.
    m_bar = ticks / kTicksPerBar + 1;
    m_beat = ticks % kTicksPerBar / kTicksPerBeat + 1;
    m_tick = ticks % kTicksPerBeat;
}

int CEditCounter::GetTicks() const { return (m_bar - 1) * kTicksPerBar + (m_beat - 1) * kTicksPerBeat + m_tick; }

void CEditCounter::FormatBars(int bar, char (&text)[kTextSize])
{
    if (bar < 1000)
        std::snprintf(text, sizeof text, "%3ld", static_cast<long>(bar));
    else
        std::snprintf(text, sizeof text, "---");
}

void CEditCounter::FormatBeats(int beat, char (&text)[kTextSize])
{
    std::snprintf(text, sizeof text, "%1ld", static_cast<long>(beat));
}

void CEditCounter::FormatTicks(int tick, char (&text)[kTextSize])
{
    const long t = tick;
    if (tick <= 9)
        std::snprintf(text, sizeof text, "00%ld", t);
    else if (tick >= 100)
        std::snprintf(text, sizeof text, "%3ld", t);
    else
        std::snprintf(text, sizeof text, "0%ld", t);
}

int CEditCounter::GlyphCell(char ch) { return knobframes::CounterGlyphCell(ch); }
