/*
 * Reads a skin data file into numbered pictures and collects a readable message for each broken
 * rule. CheckSkin builds a SkinCheck, whose constructor loads and screens the items, then calls
 * Run, which takes them through one rule after another. The rules share the item list, the skin's
 * depth and the list of problems, and none stops the next. An item that failed loading stays
 * marked invalid and later rules pass over it, so it brings no follow-on messages.
 * DepthFromFileName works apart from this, on the name alone.
 */
#include "Check.h"

#include "Kdf.h"
#include "Layout.h"
#include "Palette.h"

#include <cstring>
#include <map>
#include <optional>
#include <cctype>

namespace skin {

namespace {

constexpr int kItems = 490;

// Screens are far smaller than 2^24 pixels; a place and extent within that
// keep every rectangle sum well inside an int.
constexpr long long kFarthestPlace = 1 << 24;
// The sum is made in long long because place comes straight from the file: 2147483647 plus a width
// of 10 would overflow an int, but here it is 2147483657 and refused.
bool OnSomeScreen(int place, int extent) {
    return place >= -kFarthestPlace && static_cast<long long>(place) + extent <= kFarthestPlace;
}

// One item after loading. view and rect may be used only when valid is true, which Load sets once
// its last test has passed.
struct Checked {
    bool valid = false;
    BmpView view;
    Rect rect;
};

// The constructor fills m_raw, m_items and m_depth; Run() then only reads them and adds to
// m_problems. The private static Run with arguments is a separate function that builds lists of
// item numbers.
class SkinCheck {
public:
    SkinCheck(const Bytes& file, int depth) : m_depth(depth) { Load(file); }

    std::vector<std::string> Run() {
        // Load leaves the list empty when the directory is unreadable or too short, and what was
        // reported there is then the whole answer.
        if (m_items.empty()) return m_problems;
        Palettes();
        Keys();
        Groups();
        Backgrounds();
        Doors();
        HitAreas();
        Bounds();
        return m_problems;
    }

private:
    void Problem(std::string text) { m_problems.push_back(std::move(text)); }
    static std::string Item(int n) { return "item " + std::to_string(n); }
    // Item numbers start at 1 and the vector at 0, so item 490 is m_items[489]. n is not
    // range-checked.
    const Checked& At(int n) const { return m_items[n - 1]; }

    void Load(const Bytes& file) {
        std::vector<KdfItem> raw;
        if (!ReadKdf(file, raw, m_problems)) return;
        if (raw.size() < (size_t)kItems) {
            Problem("the directory has " + std::to_string(raw.size()) + " entries; the studio needs 490");
            return;
        }
        // The bytes move into the member before any view is made from them, so they live as long
        // as the views.
        m_raw = std::move(raw);
        m_items.resize(kItems);
        for (int n = 1; n <= kItems; ++n) {
            const KdfItem& it = m_raw[n - 1];
            Checked& c = m_items[n - 1];
            if (it.bmp.empty()) continue;  // already reported
            std::string why = ParseBmp(it.bmp.data(), it.bmp.size(), c.view);
            if (!why.empty()) {
                Problem(Item(n) + ": " + why);
                continue;
            }
            // With no depth given, the first picture that parses sets it and the later ones are
            // held to that value.
            if (m_depth == 0) m_depth = c.view.depth;
            if (c.view.depth != m_depth) {
                Problem(Item(n) + ": " + std::to_string(c.view.depth) + " bits per pixel in a " + std::to_string(m_depth) +
                        "-bit skin");
                continue;
            }
            // Any file reaches here: a place far off every screen is reported,
            // and the rectangle arithmetic after it never overflows.
            if (!OnSomeScreen(it.x, c.view.width) || !OnSomeScreen(it.y, c.view.height)) {
                Problem(Item(n) + ": placed at " + std::to_string(it.x) + ", " + std::to_string(it.y) +
                        ", far off any screen");
                continue;
            }
            c.valid = true;
            c.rect = RectAt(it.x, it.y, c.view.width, c.view.height);
        }
    }

    bool Valid(int n) const { return At(n).valid; }
    // Compares raw pixel values, so v must have the skin's depth. Callers make sure of that by
    // testing the item's validity first.
    bool IsKey(const BmpView& v, int x, int y) const { return v.Pixel(x, y) == KeyPixel(m_depth); }

    // The other items are measured against item 3, so without a valid item 3 the rule is skipped.
    void Palettes() {
        if (m_depth != 8 || !Valid(3)) return;
        const BmpView& master = At(3).view;
        const auto& statics = StaticColours();
        for (int i = 0; i < 256; ++i) {
            Rgb c = master.TableColour(i);
            if (IsStaticIndex(i) && !(c == statics[i])) Problem("item 3: palette entry " + std::to_string(i) + " is not the Windows static colour");
            // Dropping the low three bits leaves five per channel: (250, 4, 255) becomes (31, 0,
            // 31), the same as pure magenta. Static entries are exempt because the Windows set
            // itself holds magenta.
            bool nearKey = (c.r >> 3) == 31 && (c.g >> 3) == 0 && (c.b >> 3) == 31;
            if (!IsStaticIndex(i) && nearKey) Problem("item 3: palette entry " + std::to_string(i) + " matches the colour key on 16-bit displays");
        }
        for (int n = 1; n <= kItems; ++n) {
            if (n == 3 || !Valid(n)) continue;
            // In a BMP with the 40-byte info header the colour table starts at 14 + 40 = 54, and
            // 256 entries of 4 bytes make 1024. The reserved fourth byte is compared too.
            if (std::memcmp(At(n).view.data + 54, master.data + 54, 1024) != 0)
                Problem(Item(n) + ": colour table differs from item 3's");
        }
    }

    // Items the studio draws without the colour key must not hold key pixels.
    void Keys() {
        for (int n = 1; n <= kItems; ++n) {
            if (!Valid(n) || Keyed(n)) continue;
            const BmpView& v = At(n).view;
            for (int y = 0; y < v.height; ++y)
                for (int x = 0; x < v.width; ++x)
                    if (IsKey(v, x, y)) {
                        Problem(Item(n) + ": opaque item holds the colour key at (" + std::to_string(x) + "," +
                                std::to_string(y) + ")");
                        // Ends the outer loop as the break ends the inner one, so an item is
                        // reported once, at its first key pixel.
                        y = v.height;
                        break;
                    }
        }
    }

    static bool Keyed(int n) {
        // Both ends of a range count. Item 123 is keyed while 122 and 124 are not; an item outside
        // these ranges must hold no key pixels.
        const std::pair<int, int> keyed[] = {{1, 1},     {8, 120},   {123, 123}, {198, 221}, {222, 323},
                                             {401, 424}, {425, 490}};
        for (auto [a, b] : keyed)
            if (n >= a && n <= b) return true;
        return false;
    }

    // Compares place as well as size with the group's first item. If that item is invalid, nothing
    // in the group is compared.
    void SameRect(const std::vector<int>& group) {
        for (int n : group)
            if (Valid(n) && Valid(group[0]) && !(At(n).rect == At(group[0]).rect))
                Problem(Item(n) + ": rectangle differs from item " + std::to_string(group[0]) + "'s");
    }

    void SameMask(const std::vector<int>& group) {
        SameRect(group);
        const Checked& first = At(group[0]);
        if (!first.valid) return;
        for (int n : group) {
            const Checked& c = At(n);
            // SameRect has already reported a differing rectangle. Skipping it here also keeps the
            // loops from asking the first picture for pixels outside its size.
            if (!c.valid || !(c.rect == first.rect)) continue;
            bool same = true;
            for (int y = 0; y < c.view.height && same; ++y)
                for (int x = 0; x < c.view.width && same; ++x)
                    same = IsKey(c.view, x, y) == IsKey(first.view, x, y);
            if (!same) Problem(Item(n) + ": transparent mask differs from item " + std::to_string(group[0]) + "'s");
        }
    }

    // Run(8, 7, 16) gives 8, 24, 40, 56, 72, 88 and 104.
    static std::vector<int> Run(int first, int count, int step = 1) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(first + i * step);
        return v;
    }

    void Groups() {
        // Sixteen groups of seven cover items 8 to 119. SameMask is for frames whose transparent
        // pixels must agree, SameRect for those where place and size are enough.
        for (int i = 0; i < 16; ++i) SameMask(Run(8 + i, 7, 16));
        SameMask({120, 123});
        SameRect({121, 124});
        SameRect({122, 125});
        for (int i = 0; i < 20; ++i) SameRect({126 + i, 146 + i});
        for (int i = 0; i < 16; ++i) SameRect({166 + i, 182 + i});
        for (int i = 0; i < 5; ++i) SameMask({198 + i, 203 + i}), SameMask({208 + i, 213 + i});
        SameMask(Run(218, 4));
        SameMask(Run(222, 21));
        SameMask(Run(243, 24));
        SameMask(Run(267, 21));
        SameMask(Run(288, 21));
        SameMask(Run(309, 4));
        for (int i = 0; i < 4; ++i) SameMask({316 + i, 320 + i});
        SameRect({324, 326});
        SameRect({325, 327});
        for (int i = 0; i < 3; ++i) SameRect({328 + i, 331 + i});
        for (int i = 0; i < 9; ++i) SameRect({334 + i, 343 + i});
        for (int i = 0; i < 12; ++i) SameRect({352 + i, 364 + i});
        SameRect(Run(376, 25));
        for (int i = 0; i < 12; ++i) SameMask({401 + i, 413 + i}), SameMask({443 + i, 455 + i});
        SameMask(Run(425, 9));
        SameMask(Run(434, 9));
        SameMask({467, 469});
        SameMask({468, 470});
        SameMask(Run(471, 10));
        SameMask(Run(481, 10));
    }

    void Fixed(int n, Rect expected, const char* what) {
        if (Valid(n) && !(At(n).rect == expected))
            Problem(Item(n) + ": " + what + " must be " + std::to_string(expected.Width()) + "x" +
                    std::to_string(expected.Height()) + " at (" + std::to_string(expected.left) + "," +
                    std::to_string(expected.top) + ")");
    }

    void Backgrounds() {
        using namespace layout;
        for (int n : {2, 3, 4, 5, 6, 7}) Fixed(n, RectAt(0, 0, kWidth, kHeight), "a full-screen picture");
        for (int n = 309; n <= 312; ++n) Fixed(n, RectAt(0, 0, 20, 20), "a crossfader knob");
        Fixed(315, RectAt(0, 0, 108, 15), "the glyph strip");
        if (!Valid(4) || !Valid(5) || !(At(4).rect == At(5).rect)) return;
        const Rect erased[] = {kTitleLcd, kTrackNameLcd, kPanLcd, kVolumeLcd, kPitchLcd, kTempoLcd, kPresetNameLcd,
                               kCrossfaderGroove};
        for (const Rect& r : erased)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (At(4).view.Pixel(x, y) != At(5).view.Pixel(x, y)) {
                        Problem("items 4 and 5 differ at (" + std::to_string(x) + "," + std::to_string(y) +
                                "), inside an area the studio erases with item 4");
                        // One differing pixel ends the search, so a mismatch in a later area shows
                        // only after this one is mended.
                        return;
                    }
    }

    void Doors() {
        // Taking 40 from each side of an 80-pixel door leaves 0, so 80 is refused and 81 is the
        // least that passes.
        for (int n : {339, 340, 341, 342, 348, 349, 350, 351})
            if (Valid(n) && (At(n).rect.Width() <= 80 || At(n).rect.Height() <= 80))
                Problem(Item(n) + ": a door must be larger than 80 x 80 pixels (hover shrinks it by 40 on each side)");
    }

    // b starts after a, so each pair is tested once and no area against itself. Right and bottom
    // edges are exclusive: an area ending at x = 100 and one starting there do not overlap.
    void Disjoint(const char* room, const std::vector<std::pair<std::string, Rect>>& areas) {
        for (size_t a = 0; a < areas.size(); ++a)
            for (size_t b = a + 1; b < areas.size(); ++b)
                if (areas[a].second.Intersects(areas[b].second))
                    Problem(std::string(room) + ": hit areas of " + areas[a].first + " and " + areas[b].first + " overlap");
    }

    void AddItems(std::vector<std::pair<std::string, Rect>>& areas, int first, int last) {
        // A picture of a single pixel counts as having no area to hit; controls::Placeholder makes
        // such a picture.
        for (int n = first; n <= last; ++n)
            if (Valid(n) && At(n).rect.Width() * At(n).rect.Height() > 1) areas.push_back({Item(n), At(n).rect});
    }

    // A control with several frames enters by one of them: items 24 to 39 stand for 8 to 119, and
    // 471 for 471 to 480, because Groups holds those frames to one rectangle. The sliders and the
    // crossfader enter by their layout rectangles, not by an item's placement.
    void HitAreas() {
        using namespace layout;
        std::vector<std::pair<std::string, Rect>> remix;
        AddItems(remix, 166, 181);
        AddItems(remix, 24, 39);
        for (auto [name, r] : {std::pair{"pan slider", kPanKnob}, {"tempo slider", kTempoDial},
                               {"volume slider", kVolumeKnob}, {"pitch slider", kPitchKnob},
                               {"crossfader", kCrossfaderGroove}})
            remix.push_back({name, r});
        AddItems(remix, 316, 319);
        AddItems(remix, 413, 424);
        AddItems(remix, 467, 468);
        AddItems(remix, 443, 454);
        AddItems(remix, 324, 325);
        AddItems(remix, 471, 471);
        AddItems(remix, 481, 481);
        Disjoint("Remixing Studio", remix);
        TextDisplays();
        std::vector<std::pair<std::string, Rect>> control;
        AddItems(control, 343, 351);
        AddItems(control, 324, 325);
        Disjoint("Control Room", control);
        std::vector<std::pair<std::string, Rect>> recording;
        AddItems(recording, 364, 375);
        AddItems(recording, 324, 325);
        Disjoint("Recording Studio", recording);
        std::vector<std::pair<std::string, Rect>> credits;
        AddItems(credits, 331, 333);
        Disjoint("credits screen", credits);
    }

    // A sprite over a text display is painted over when the text changes
    // (the text is erased with the background). Every text rectangle of a
    // room is checked against every sprite that room draws, except a knob
    // over its own value display, which lies inside it by design.
    void TextDisplays() {
        using namespace layout;
        // Without an owner both bounds are 0, and as item numbers start at 1, n > ownerLast then
        // holds for every sprite. The pan display is owned by 222 to 242: item 230 is let off
        // there but still tested against the room's other displays.
        struct Text { const char* name; Rect rect; int ownerFirst = 0, ownerLast = 0; };
        struct Range { int first, last; };
        struct Room {
            const char* name;
            std::vector<Text> texts;
            std::vector<Range> sprites;
        };
        const Text title{"the title display", kTitleLcd};
        const Room rooms[] = {
            {"Control Room", {title}, {{122, 122}, {125, 125}, {324, 327}, {334, 351}}},
            {"Remixing Studio",
             {title, {"the track name display", kTrackNameLcd}, {"the tempo display", kTempoLcd},
              {"the preset name display", kPresetNameLcd}, {"the pan value display", kPanLcd, 222, 242},
              {"the volume value display", kVolumeLcd, 267, 287}, {"the pitch value display", kPitchLcd, 288, 308}},
             // The crossfader knob (309-312) and the glyph strip (315) are
             // drawn at places of their own, not at their placement.
             {{8, 121}, {123, 124}, {126, 308}, {316, 327}, {401, 490}}},
            {"Recording Studio", {title}, {{126, 165}, {324, 327}, {352, 400}}},
            {"credits screen", {title, {"the credits band", kCreditsBand}}, {{328, 333}}},
        };
        for (const Room& room : rooms)
            for (const Range& range : room.sprites)
                for (int n = range.first; n <= range.last; ++n) {
                    if (!Valid(n) || At(n).rect.Width() * At(n).rect.Height() <= 1) continue;
                    for (const Text& text : room.texts)
                        if ((n < text.ownerFirst || n > text.ownerLast) && At(n).rect.Intersects(text.rect))
                            Problem(Item(n) + " covers " + text.name + " of the " + room.name);
                }
    }

    void Bounds() {
        Rect screen{0, 0, layout::kWidth, layout::kHeight};
        // Contains accepts a shared edge, so an item may end exactly at kWidth or kHeight.
        for (int n = 1; n <= kItems; ++n)
            if (Valid(n) && !screen.Contains(At(n).rect)) Problem(Item(n) + " lies partly outside the 640 x 480 layout");
    }

    int m_depth;
    std::vector<KdfItem> m_raw;
    std::vector<Checked> m_items;
    std::vector<std::string> m_problems;
};

}  // namespace

std::vector<std::string> CheckSkin(const Bytes& file, int depth) { return SkinCheck(file, depth).Run(); }

// Reads the digits right before the extension: "qen5_16.kdf" gives 16, because the underscore ends
// the run before the 5 is reached. The extension matches in upper or lower case. The result 0 can
// go straight to CheckSkin, which then takes the depth from the pictures.
int DepthFromFileName(const std::string& path) {
    const std::string suffix = ".kdf";
    if (path.size() < suffix.size()) return 0;
    size_t end = path.size() - suffix.size();
    // The cast matters for bytes above 127, since tolower and isdigit are undefined for negative
    // values other than EOF.
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower((unsigned char)path[end + i]) != suffix[i]) return 0;
    size_t begin = end;
    while (begin > 0 && std::isdigit((unsigned char)path[begin - 1])) --begin;
    // Only one or two digits go on, so std::stoi cannot throw; "skin124.kdf" gives 0, not 24.
    if (begin == end || end - begin > 2) return 0;
    int d = std::stoi(path.substr(begin, end - begin));
    return d == 8 || d == 16 || d == 24 ? d : 0;
}

}  // namespace skin
