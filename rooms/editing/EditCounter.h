#pragma once
// The Editing Studio's bars:beats:ticks position counter, drawn glyph by
// glyph from the skin's 12-cell glyph strip (digits, '-', blank). The value
// and the field texts need no screen; the drawing does (EditCounterDraw.cpp
// in the rooms).
class CGraphicDD;

class CEditCounter {
public:
    static constexpr int kGlyphWidth = 9, kGlyphHeight = 15;
    static constexpr int kBarX = 281, kBeatX = 316, kTickX = 331, kFieldY = 435;
    static constexpr int kTicksPerBeat = 480, kTicksPerBar = 1920;
    static constexpr int kTextSize = 16;

    // The value is tick 0; with a glyph strip, bar and beat are then set to
    // -1 so that the first frame sees a change and draws every field.
    explicit CEditCounter(CGraphicDD* glyphs = nullptr);

    void SetTicks(int ticks);
    int GetTicks() const;
    int Bar() const { return m_bar; }
    int Beat() const { return m_beat; }
    int Tick() const { return m_tick; }

    // The field texts as drawn: "%3ld" of the bar ("---" from bar 1000),
    // the beat, and the tick with leading zeros to three digits.
    static void FormatBars(int bar, char (&text)[kTextSize]);
    static void FormatBeats(int beat, char (&text)[kTextSize]);
    static void FormatTicks(int tick, char (&text)[kTextSize]);
    // The strip cell of a character: digits 0-9, '-' 10, anything else the blank 11.
    static int GlyphCell(char ch);
    const char* BarText() const { return m_barText; }
    const char* BeatText() const { return m_beatText; }
    const char* TickText() const { return m_tickText; }

    // The layout origin the fields are drawn at. The strip is the renderer's,
    // which draws it at explicit places too: its placement stays as it is.
    void SetOrigin(int x, int y) { m_originX = x, m_originY = y; }

    // Drawing (screen only).
    void DrawGlyph(int x, int y, char ch);
    void DrawString(int x, int y, const char* text);
    void DrawBars();
    void DrawBeats();
    void DrawTicks();
    // "---" in the tick field, shown while the song plays.
    void DrawTickDashes();
    void Draw();

private:
    int m_bar = 1, m_beat = 1, m_tick = 0;
    CGraphicDD* m_glyphs = nullptr;  // the renderer's, not owned
    int m_originX = 0, m_originY = 0;
    char m_barText[kTextSize] = {};
    char m_beatText[kTextSize] = {};
    char m_tickText[kTextSize] = {};
};
