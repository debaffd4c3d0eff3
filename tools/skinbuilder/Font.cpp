/*
 * Draws single-line text on a canvas from a built-in font of 5 x 7 dot patterns. DrawTextIn
 * measures the text, works out a starting point inside a box and passes it to DrawText, which
 * looks up one pattern per character and paints its dots as filled squares. Measuring and drawing
 * use the same step from character to character, so a change to spacing or scale in one must be
 * made in the other. Nothing is kept between calls.
 */
#include "Font.h"

#include <array>
#include <cctype>

namespace skin {

namespace {

// Seven strings, top row first. DrawGlyph reads five characters from each without checking the
// length, so a shorter row would be read past its end.
struct Glyph {
    char ch;
    const char* rows[7];
};

// Five columns a row; '#' is ink.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'/', {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'&', {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
    {'<', {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}},
    {'@', {" ### ", "#   #", "# ###", "# # #", "# ###", "#    ", " ####"}},
    {'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'=', {"     ", "     ", "#####", "     ", "#####", "     ", "     "}},
    {'*', {"     ", "# # #", " ### ", "#####", " ### ", "# # #", "     "}},
};

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Lower-case letters share the capitals' patterns. The result points into the constant table, so
// it stays valid and needs no release.
const Glyph* Find(char c) {
    // toupper is undefined for negative values other than EOF, hence the detour through unsigned
    // char.
    c = (char)std::toupper((unsigned char)c);
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return &g;
    return nullptr;  // blank (space and anything unknown)
}

// One dot becomes a square of scale x scale pixels: at scale 2 the dot in row 1, column 3 fills 2
// x 2 pixels at x + 6, y + 2. Blank dots are not painted, so the picture underneath stays visible.
void DrawGlyph(Canvas& canvas, int x, int y, const Glyph& g, Rgb colour, int scale) {
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
            if (g.rows[row][col] == '#')
                canvas.Fill(RectAt(x + col * scale, y + row * scale, scale, scale), colour);
}

}  // namespace

int TextWidth(std::string_view text, const TextStyle& style) {
    // Without this an empty text would come out as minus one gap.
    if (text.empty()) return 0;
    // Counts a gap after each character and takes the last one off again. "STOP" with spacing 1
    // and scale 1 is 4 * 6 - 1 = 23 pixels wide. The shadow's extra pixel isn't included.
    return (int)text.size() * (kGlyphWidth + style.spacing) * style.scale - style.spacing * style.scale;
}

int TextHeight(const TextStyle& style) { return kGlyphHeight * style.scale; }

// x and y are the top left corner of the first character. A character without a pattern paints
// nothing but still takes up its place: in "A B" with spacing 1 and scale 1 the B starts at x +
// 12.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style) {
    int advance = (kGlyphWidth + style.spacing) * style.scale;
    // The shadow of the whole text goes down before any ink. Done letter by letter, a shadow could
    // fall on the letter before it when the spacing is tight. It is offset by one pixel at
    // whatever scale.
    if (style.shadow) {
        for (size_t i = 0; i < text.size(); ++i)
            if (const Glyph* g = Find(text[i]))
                DrawGlyph(canvas, x + (int)i * advance + 1, y + 1, *g, style.shadowColour, style.scale);
    }
    for (size_t i = 0; i < text.size(); ++i)
        if (const Glyph* g = Find(text[i])) DrawGlyph(canvas, x + (int)i * advance, y, *g, style.colour, style.scale);
}

// Only the horizontal place depends on align; vertically the text is centred in each case. The box
// is not a clipping limit: text too wide for it runs over the edge.
void DrawTextIn(Canvas& canvas, const Rect& box, std::string_view text, const TextStyle& style, Align align) {
    int w = TextWidth(text, style);
    // An odd remainder leaves the spare pixel on the right when centring: 23 pixels of text in a
    // box of 56 start at 16 and leave 17.
    int x = align == Align::Left ? box.left : align == Align::Right ? box.right - w : box.left + (box.Width() - w) / 2;
    // The + 1 rounds the other way, putting the spare pixel above: 7 rows in a box of 22 start at
    // 8 and leave 7 below.
    int y = box.top + (box.Height() - TextHeight(style) + 1) / 2;
    DrawText(canvas, x, y, text, style);
}

}  // namespace skin
