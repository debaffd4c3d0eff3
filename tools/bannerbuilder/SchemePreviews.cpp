/*
 * Draws a small web page for each entry of a colour table, and the arrow icons for list buttons.
 * One drawing routine serves all the schemes, so a new scheme needs just a table row.
 */
#include "SchemePreviews.h"

#include "Font.h"

namespace banner {

namespace {

using skin::Rgb;

struct Scheme {
    const char* file;
    const char* title;
    Rgb background, band, accent, text;
};

const Scheme kSchemes[] = {
    {"midnight.bmp", "MIDNIGHT", {16, 18, 40}, {40, 50, 110}, {120, 170, 255}, {220, 226, 240}},
    {"sunrise.bmp", "SUNRISE", {255, 236, 210}, {230, 110, 40}, {200, 60, 30}, {70, 40, 20}},
    {"forest.bmp", "FOREST", {226, 236, 218}, {40, 90, 50}, {120, 170, 60}, {30, 50, 30}},
    {"plain.bmp", "PLAIN", {250, 250, 250}, {90, 90, 90}, {30, 30, 30}, {40, 40, 40}},
};

// Text lines drawn as bars, as a page seen from afar.
void TextBars(skin::Canvas& canvas, int x, int y, int width, int lines, Rgb colour) {
    for (int i = 0; i < lines; ++i) {
        // The factor runs 0, 2, 4, 1, 3 and repeats, which gives uneven line ends: at width 220
        // the first three bars are 220, 172 and 123 long.
        const int length = width - (i * 37 % 5) * width / 9;
        canvas.Fill(skin::RectAt(x, y + i * 9, length, 3), colour);
    }
}

skin::Canvas DrawPreview(const Scheme& s) {
    skin::Canvas canvas(kPreviewWidth, kPreviewHeight, kButtonFace);
    const skin::Rect page{0, 0, kPreviewWidth, kPreviewHeight};
    canvas.RoundedFill(page, 10, s.background);
    canvas.RoundedFill(skin::RectAt(0, 0, kPreviewWidth, 34), 10, s.band);
    // Squares off the band's lower corners, so that just the top ones stay rounded.
    canvas.Fill(skin::RectAt(0, 20, kPreviewWidth, 14), s.band);
    skin::TextStyle title;
    title.colour = s.background;
    title.scale = 2;
    skin::DrawText(canvas, 14, 9, s.title, title);
    // The artist's picture, the tabs, and the page's text.
    canvas.Fill(skin::RectAt(14, 46, 88, 70), s.accent);
    canvas.Frame(skin::RectAt(14, 46, 88, 70), s.text);
    // The tabs start at 116, 190 and 264, and the last ends at 330.
    for (int tab = 0; tab < 3; ++tab) canvas.Fill(skin::RectAt(116 + tab * 74, 46, 66, 14), s.band);
    TextBars(canvas, 116, 70, 220, 8, s.text);
    canvas.HLine(14, kPreviewWidth - 14, kPreviewHeight - 18, s.accent);
    return canvas;
}

}  // namespace

std::vector<SchemePreview> DrawSchemePreviews() {
    std::vector<SchemePreview> previews;
    for (const Scheme& s : kSchemes) previews.push_back({s.file, DrawPreview(s)});
    return previews;
}

skin::Canvas DrawArrowIcon(bool up) {
    skin::Canvas canvas(16, 16);
    canvas.ClearAll();
    const Rgb dark{20, 20, 20};
    for (int row = 0; row < 6; ++row) {
        // Row 0 is the tip. It sits at y = 4 going down for an up arrow and at y = 11 going up for
        // a down arrow, while the line widens by one pixel on both sides.
        const int y = up ? 4 + row : 11 - row;
        canvas.HLine(7 - row, 9 + row, y, dark);
    }
    return canvas;
}

}  // namespace banner
