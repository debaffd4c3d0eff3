#pragma once
// The skin's lettering: a 5 x 7 pixel font (capitals, digits and common
// signs), drawn at any whole-number scale, with an optional drop shadow.
#include "Canvas.h"

#include <string_view>

namespace skin {

enum class Align { Left, Centre, Right };

struct TextStyle {
    Rgb colour{220, 224, 230};
    int scale = 1;
    bool shadow = true;
    Rgb shadowColour{0, 0, 0};
    int spacing = 1;  // blank columns between glyphs, before scaling
};

int TextWidth(std::string_view text, const TextStyle& style);
int TextHeight(const TextStyle& style);
// Draws `text` with its top-left at (x, y); lowercase letters are drawn as capitals.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style);
// Draws `text` aligned in `box` and centred vertically.
void DrawTextIn(Canvas& canvas, const Rect& box, std::string_view text, const TextStyle& style,
                Align align = Align::Centre);

}  // namespace skin
