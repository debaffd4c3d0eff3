#pragma once
// A true-colour picture with a transparency mask, and the drawing tools the
// skin's art is made of: fills, gradients, bevels, discs, rings and lines.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb Mix(Rgb a, Rgb b, double t);        // t = 0 gives a, 1 gives b
Rgb Scale(Rgb c, double factor);        // brightness, clamped

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Intersects(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool Contains(const Rect& o) const {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
    constexpr Rect Inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }
    constexpr Rect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

constexpr Rect RectAt(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int y) const { return m_pixels[Index(x, y)]; }
    bool IsClear(int x, int y) const { return m_clear[Index(x, y)] != 0; }

    void Set(int x, int y, Rgb c);            // opaque, clipped
    void Blend(int x, int y, Rgb c, double alpha);  // over what is there, clipped
    void Clear(int x, int y);                 // transparent (the colour key)
    void ClearAll();

    void Fill(const Rect& r, Rgb c);
    void VerticalGradient(const Rect& r, Rgb top, Rgb bottom);
    void RoundedFill(const Rect& r, int radius, Rgb c);
    void RoundedGradient(const Rect& r, int radius, Rgb top, Rgb bottom);
    void Frame(const Rect& r, Rgb c);
    // A raised (or sunken) edge: light on the top and left, dark on the
    // bottom and right, `depth` pixels wide.
    void Bevel(const Rect& r, Rgb light, Rgb dark, int depth = 1);
    void HLine(int x0, int x1, int y, Rgb c);
    void VLine(int x, int y0, int y1, Rgb c);
    void Line(double x0, double y0, double x1, double y1, double width, Rgb c);
    // Anti-aliased disc and ring around a centre given in pixel units.
    void Disc(double cx, double cy, double radius, Rgb c);
    void RadialDisc(double cx, double cy, double radius, Rgb inner, Rgb outer);
    void Ring(double cx, double cy, double inner, double outer, Rgb c);
    // Transparent outside the disc (hard edge, so every frame shares the mask).
    void ClearOutsideDisc(double cx, double cy, double radius);
    void ClearRect(const Rect& r);

    // Copies the opaque pixels of `src` to (x, y).
    void Paste(const Canvas& src, int x, int y);
    Canvas Crop(const Rect& r) const;

private:
    size_t Index(int x, int y) const { return (size_t)y * (size_t)m_width + (size_t)x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    void Cover(double cx, double cy, double radius, double inner, Rgb c, Rgb* outer);

    int m_width = 0, m_height = 0;
    std::vector<Rgb> m_pixels;
    std::vector<uint8_t> m_clear;
};

}  // namespace skin
