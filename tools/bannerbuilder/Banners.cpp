#include "Banners.h"

#include "Font.h"

namespace banner {

namespace {

using skin::Rgb;

constexpr Rgb kAmber{255, 168, 40};
constexpr Rgb kDeepAmber{200, 90, 20};
constexpr Rgb kTeal{60, 210, 200};
constexpr Rgb kDeepTeal{20, 110, 130};
constexpr Rgb kWhite{240, 240, 240};

skin::Canvas ClearCanvas(int width, int height) {
    skin::Canvas canvas(width, height);
    canvas.ClearAll();
    return canvas;
}

// The service's name in large letters with a thin underline in the accent.
void Lettering(skin::Canvas& canvas, int x, const char* name, Rgb accent) {
    skin::TextStyle style;
    style.colour = kWhite;
    style.scale = 2;
    style.shadowColour = Scale(accent, 0.45);
    skin::DrawText(canvas, x, 2, name, style);
    const int width = skin::TextWidth(name, style);
    canvas.HLine(x, x + width, kHeight - 3, accent);
}

}  // namespace

skin::Canvas DrawRadioBanner() {
    skin::Canvas canvas = ClearCanvas(kWidth, kHeight);
    // A mast sending waves.
    canvas.RadialDisc(10, 11, 5, kAmber, kDeepAmber);
    canvas.Ring(10, 11, 7, 8.2, kAmber);
    canvas.Ring(10, 11, 9.8, 11, kDeepAmber);
    Lettering(canvas, 28, "KORVEL RADIO", kAmber);
    return canvas;
}

skin::Canvas DrawHarbrelBanner() {
    skin::Canvas canvas = ClearCanvas(kWidth, kHeight);
    // A small house: the user's own page.
    canvas.Line(2, 11, 11, 2, 2, kTeal);
    canvas.Line(11, 2, 20, 11, 2, kTeal);
    canvas.Fill(skin::RectAt(5, 11, 12, 9), kDeepTeal);
    canvas.Fill(skin::RectAt(9, 14, 4, 6), kTeal);
    Lettering(canvas, 28, "MY-HARBREL", kTeal);
    return canvas;
}

skin::Canvas DrawIcon() {
    skin::Canvas canvas = ClearCanvas(32, 32);
    canvas.RadialDisc(15.5, 15.5, 15, Rgb{90, 90, 100}, Rgb{10, 10, 14});
    canvas.Ring(15.5, 15.5, 13, 15, kAmber);
    // An arrow going up: the mix leaving for the service.
    canvas.Line(15.5, 24, 15.5, 9, 3, kWhite);
    canvas.Line(15.5, 7, 9, 14, 3, kWhite);
    canvas.Line(15.5, 7, 22, 14, 3, kWhite);
    canvas.ClearOutsideDisc(15.5, 15.5, 15.5);
    return canvas;
}

}  // namespace banner
