/*
 * Draws shapes into a pixel array that has a parallel array of clear flags. Hard-edged shapes go
 * through Set, while lines, discs and rings measure how much of each pixel they cover and pass
 * that to Blend as alpha. Both clip to the canvas and make the pixel opaque, so shapes may hang
 * over the edges. Rectangles include left and top but not right and bottom.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {
uint8_t Clamp8(double v) { return (uint8_t)std::clamp((int)std::lround(v), 0, 255); }

// Fraction of the pixel (x, y) covered by the annulus inner..outer around
// (cx, cy), sampled on a 4 x 4 grid.
double AnnulusCoverage(int x, int y, double cx, double cy, double inner, double outer) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
            double dx = x + (sx + 0.5) / 4.0 - cx;
            double dy = y + (sy + 0.5) / 4.0 - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d <= outer && d >= inner) ++hits;
        }
    }
    return hits / 16.0;
}
}  // namespace

// t is not limited, only the resulting channels are: from 0 to 200, t = 0.25 gives 50 and t = 2
// gives 255.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t)};
}

Rgb Scale(Rgb c, double f) { return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f)}; }

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height), m_pixels((size_t)width * height, fill), m_clear((size_t)width * height, 0) {}

void Canvas::Set(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    m_pixels[Index(x, y)] = c;
    m_clear[Index(x, y)] = 0;
}

// A clear pixel has no colour to mix with, so it takes c in full however small alpha is. Soft
// edges therefore appear only over opaque pixels.
void Canvas::Blend(int x, int y, Rgb c, double alpha) {
    if (!Inside(x, y) || alpha <= 0) return;
    size_t i = Index(x, y);
    m_pixels[i] = m_clear[i] ? c : Mix(m_pixels[i], c, std::min(alpha, 1.0));
    m_clear[i] = 0;
}

// Only the flag changes; the old colour stays in m_pixels.
void Canvas::Clear(int x, int y) {
    if (Inside(x, y)) m_clear[Index(x, y)] = 1;
}

void Canvas::ClearAll() { std::fill(m_clear.begin(), m_clear.end(), 1); }

void Canvas::Fill(const Rect& r, Rgb c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Set(x, y, c);
}

void Canvas::VerticalGradient(const Rect& r, Rgb top, Rgb bottom) {
    // Dividing by the height less one makes the last row exactly the bottom colour: of 10 rows,
    // the last has 9 / 9. The minimum of 1 avoids dividing by zero for a single row.
    int h = std::max(1, r.Height() - 1);
    for (int y = r.top; y < r.bottom; ++y) HLine(r.left, r.right, y, Mix(top, bottom, (double)(y - r.top) / h));
}

namespace {
// Whether (x, y) lies inside the rectangle with corners rounded by `radius`.
bool InsideRounded(const Rect& r, int radius, int x, int y) {
    // Clamping finds the nearest corner centre, or the pixel itself away from the corners. Each
    // side must be at least 2 * radius + 1 long, or the clamp bounds cross.
    int cx = std::clamp(x, r.left + radius, r.right - 1 - radius);
    int cy = std::clamp(y, r.top + radius, r.bottom - 1 - radius);
    int dx = x - cx, dy = y - cy;
    // The extra radius / 2 fills out the corner: for radius 4 the limit is 18, so an offset of (3,
    // 3) is inside.
    return dx * dx + dy * dy <= radius * radius + radius / 2;
}
}  // namespace

void Canvas::RoundedFill(const Rect& r, int radius, Rgb c) { RoundedGradient(r, radius, c, c); }

void Canvas::RoundedGradient(const Rect& r, int radius, Rgb top, Rgb bottom) {
    int h = std::max(1, r.Height() - 1);
    for (int y = r.top; y < r.bottom; ++y) {
        Rgb c = Mix(top, bottom, (double)(y - r.top) / h);
        for (int x = r.left; x < r.right; ++x)
            if (InsideRounded(r, radius, x, y)) Set(x, y, c);
    }
}

void Canvas::Frame(const Rect& r, Rgb c) { Bevel(r, c, c); }

// The dark lines start one pixel in, so the top-right and bottom-left corners stay light and the
// bottom-right one is dark.
void Canvas::Bevel(const Rect& r, Rgb light, Rgb dark, int depth) {
    for (int d = 0; d < depth; ++d) {
        Rect e = r.Inset(d);
        HLine(e.left, e.right, e.top, light);
        VLine(e.left, e.top, e.bottom, light);
        HLine(e.left + 1, e.right, e.bottom - 1, dark);
        VLine(e.right - 1, e.top + 1, e.bottom, dark);
    }
}

void Canvas::HLine(int x0, int x1, int y, Rgb c) {
    for (int x = x0; x < x1; ++x) Set(x, y, c);
}

void Canvas::VLine(int x, int y0, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y) Set(x, y, c);
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Rgb c) {
    double half = width / 2, dx = x1 - x0, dy = y1 - y0;
    // The lower limit keeps the division below valid when both ends coincide; the line then
    // becomes a dot.
    double len2 = std::max(dx * dx + dy * dy, 1e-9);
    int left = (int)std::floor(std::min(x0, x1) - half) - 1, right = (int)std::ceil(std::max(x0, x1) + half) + 1;
    int top = (int)std::floor(std::min(y0, y1) - half) - 1, bottom = (int)std::ceil(std::max(y0, y1) + half) + 1;
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px) {
            int hits = 0;
            for (int s = 0; s < 16; ++s) {
                double sx = px + (s % 4 + 0.5) / 4.0, sy = py + (s / 4 + 0.5) / 4.0;
                // Position of the nearest point along the segment. Limiting it to 0..1 measures
                // from the end points beyond the ends, which rounds them.
                double t = std::clamp(((sx - x0) * dx + (sy - y0) * dy) / len2, 0.0, 1.0);
                if (std::hypot(sx - (x0 + t * dx), sy - (y0 + t * dy)) <= half) ++hits;
            }
            if (hits) Blend(px, py, c, hits / 16.0);
        }
}

// Shared by Disc, RadialDisc and Ring. An inner radius of 0 fills the middle, and a null
// outerColour gives a flat colour. Note that outer comes before inner here, unlike in Ring.
void Canvas::Cover(double cx, double cy, double outer, double inner, Rgb c, Rgb* outerColour) {
    int x0 = (int)std::floor(cx - outer) - 1, x1 = (int)std::ceil(cx + outer) + 1;
    int y0 = (int)std::floor(cy - outer) - 1, y1 = (int)std::ceil(cy + outer) + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double cov = AnnulusCoverage(x, y, cx, cy, inner, outer);
            if (cov <= 0) continue;
            Rgb colour = c;
            if (outerColour) {
                // Distance of the pixel's centre as a fraction of the radius, so the colour runs
                // from c in the middle to outerColour at the rim.
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / outer;
                colour = Mix(c, *outerColour, std::clamp(d, 0.0, 1.0));
            }
            Blend(x, y, colour, cov);
        }
}

void Canvas::Disc(double cx, double cy, double radius, Rgb c) { Cover(cx, cy, radius, 0, c, nullptr); }

void Canvas::RadialDisc(double cx, double cy, double radius, Rgb inner, Rgb outer) {
    Cover(cx, cy, radius, 0, inner, &outer);
}

void Canvas::Ring(double cx, double cy, double inner, double outer, Rgb c) { Cover(cx, cy, outer, inner, c, nullptr); }

// The clear flag is on or off, so this edge is decided by pixel centres and is not smoothed.
void Canvas::ClearOutsideDisc(double cx, double cy, double radius) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius) Clear(x, y);
}

void Canvas::ClearRect(const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) Clear(x, y);
}

// Clear source pixels leave the target as it was, and Set drops whatever falls outside.
void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.m_height; ++sy)
        for (int sx = 0; sx < src.m_width; ++sx)
            if (!src.IsClear(sx, sy)) Set(x + sx, y + sy, src.At(sx, sy));
}

Canvas Canvas::Crop(const Rect& r) const {
    Canvas out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            // Parts of r beyond this canvas keep the new canvas's fill and are opaque.
            if (!Inside(r.left + x, r.top + y)) continue;
            // Colour and flag are copied directly, because Set would turn clear pixels opaque.
            out.m_pixels[out.Index(x, y)] = At(r.left + x, r.top + y);
            out.m_clear[out.Index(x, y)] = m_clear[Index(r.left + x, r.top + y)];
        }
    return out;
}

}  // namespace skin
