#pragma once
// The skin's look: its colours and the drawing of panels, displays, buttons
// and lamps, shared by the room backgrounds and the control pictures.
#include "Canvas.h"
#include "Font.h"

#include <string_view>

namespace skin::theme {

constexpr Rgb kChassisTop{40, 44, 51}, kChassisBottom{24, 26, 31};
constexpr Rgb kRecess{17, 19, 23}, kRecessLight{58, 63, 72}, kRecessDark{7, 8, 10};
constexpr Rgb kLcdFace{9, 24, 15}, kLcdBezelDark{3, 5, 4}, kLcdBezelLight{70, 76, 84};
constexpr Rgb kLabel{176, 184, 196}, kAccent{242, 168, 58}, kCyan{80, 200, 232};
constexpr Rgb kButtonTop{78, 84, 95}, kButtonBottom{50, 54, 62};
constexpr Rgb kPressedTop{30, 33, 38}, kPressedBottom{42, 46, 53};
constexpr Rgb kRed{236, 52, 40}, kGreen{70, 226, 96}, kAmber{255, 176, 48}, kBlue{70, 140, 255};
constexpr Rgb kViolet{176, 98, 255}, kWhite{236, 240, 246};

TextStyle Label(Rgb colour = kLabel);
TextStyle Title(int scale = 2);

}  // namespace skin::theme

namespace skin::widgets {

// The brushed chassis every room stands on.
void Chassis(Canvas& c);
// A recessed section with its name in the top-left corner (none when empty).
void Panel(Canvas& c, const Rect& r, std::string_view title);
// A plain LCD face filling `r`, its bezel drawn just outside it.
void LcdFace(Canvas& c, const Rect& r);
// A rectangular button face filling `r` (relative to the canvas).
enum class ButtonState { Up, Pressed, Lit };
void Button(Canvas& c, const Rect& r, std::string_view label, ButtonState state, Rgb litColour = theme::kAccent);
// A round lamp of the given radius.
void Lamp(Canvas& c, double cx, double cy, double radius, Rgb colour, bool lit);
// A small rectangular LED.
void Led(Canvas& c, const Rect& r, Rgb colour, bool lit);
// Screws in the four corners of `r`.
void Screws(Canvas& c, const Rect& r);
// The studio's name in large letters.
void Logo(Canvas& c, int x, int y, int scale);

}  // namespace skin::widgets
