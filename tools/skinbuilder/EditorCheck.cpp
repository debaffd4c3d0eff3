/*
 * Parses a graphics file into a table of pictures and rectangles, then runs a series of checks
 * over that table and gathers their complaints as text. CheckEditorSkin builds a checker, whose
 * constructor does the loading, and then calls Run. Loading has to come first, because it settles
 * the colour depth and marks which entries passed. The palette, key, picture, placement and slider
 * checks skip an entry that failed to load, so they don't report it a second time.
 */
#include "EditorCheck.h"

#include "EditorSkin.h"
#include "Kdf.h"
#include "Palette.h"
#include "rooms/editing/EditorLayout.h"

#include <cctype>
#include <cstring>

namespace skin {

namespace {

using namespace ::editor;

// rect keeps its default until Load has accepted the picture and set valid, so test valid before
// relying on it. view doesn't own its bytes.
struct Loaded {
    bool valid = false;
    BmpView view;
    Rect rect;
};

// Lane lamps sit on alternate numbers, so an even distance of 0 to 8 from the first lamp marks
// one: offset 4 is keyed, offset 5 isn't. The run from the first mute or solo lamp to the active
// zoom knob is keyed without gaps.
bool Keyed(int n)
{
    return n == 1 || (n >= kItemLaneLamp && n <= kItemLaneLamp + 8 && (n - kItemLaneLamp) % 2 == 0) ||
           (n >= kItemMuteSolo && n <= kItemZoomKnobActive);
}

class EditorCheck {
public:
    EditorCheck(const Bytes& file, int depth) : m_depth(depth) { Load(file); }

    std::vector<std::string> Run()
    {
        // Load leaves the table empty when the file can't be read or has too few entries. The
        // checks index it without a bounds test, so they must not run then.
        if (m_items.empty()) return m_problems;
        Palettes();
        Keys();
        Pictures();
        Placements();
        Slider();
        Apart();
        return m_problems;
    }

private:
    static std::string Name(int n) { return "item " + std::to_string(n); }
    void Problem(std::string text) { m_problems.push_back(std::move(text)); }
    // Item numbers start at 1 and the vector at 0. n isn't checked, so callers must stay within 1
    // to kEditorItemCount.
    const Loaded& At(int n) const { return m_items[n - 1]; }
    bool Valid(int n) const { return At(n).valid; }
    bool IsKey(const BmpView& v, int x, int y) const { return v.Pixel(x, y) == KeyPixel(m_depth); }

    void Load(const Bytes& file)
    {
        std::vector<KdfItem>& raw = m_raw;  // the views below point into it
        if (!ReadKdf(file, raw, m_problems)) return;
        // A longer directory is accepted, and entries past the last needed item are ignored.
        if (raw.size() < static_cast<size_t>(kEditorItemCount)) {
            Problem("the directory has " + std::to_string(raw.size()) + " entries; the Editing Studio needs 78");
            return;
        }
        m_items.resize(kEditorItemCount);
        for (int n = 1; n <= kEditorItemCount; ++n) {
            const KdfItem& it = raw[n - 1];
            Loaded& l = m_items[n - 1];
            if (it.bmp.empty()) continue;
            const std::string why = ParseBmp(it.bmp.data(), it.bmp.size(), l.view);
            if (!why.empty()) {
                Problem(Name(n) + ": " + why);
                continue;
            }
            // A depth of 0 means the caller doesn't know it. The first picture that parses then
            // sets the depth, and later ones are held to it.
            if (m_depth == 0) m_depth = l.view.depth;
            if (l.view.depth != m_depth) {
                Problem(Name(n) + ": " + std::to_string(l.view.depth) + " bits per pixel in a " +
                        std::to_string(m_depth) + "-bit file");
                continue;
            }
            // Negative places pass here as long as they are within one layout size of the origin.
            // Whether a control really lies on the layout is tested in Apart.
            if (it.x < -kWidth || it.x > kWidth || it.y < -kHeight || it.y > kHeight) {
                Problem(Name(n) + ": placed far off the layout");
                continue;
            }
            l.valid = true;
            l.rect = RectAt(it.x, it.y, l.view.width, l.view.height);
        }
    }

    // Only 8-bit files have a palette to compare. Item 2 is the reference: its static entries are
    // checked once, and the other tables must then equal it byte for byte, which covers their
    // static entries too.
    void Palettes()
    {
        if (m_depth != 8 || !Valid(kItemBackground)) return;
        const BmpView& master = At(kItemBackground).view;
        const auto& statics = StaticColours();
        for (int i = 0; i < 256; ++i)
            if (IsStaticIndex(i) && !(master.TableColour(i) == statics[i]))
                Problem("item 2: palette entry " + std::to_string(i) + " is not the Windows static colour");
        // The table starts after the 14-byte file header and the 40-byte info header, hence 54. It
        // holds 256 entries of 4 bytes, hence 1024.
        for (int n = 1; n <= kEditorItemCount; ++n)
            if (n != kItemBackground && Valid(n) && std::memcmp(At(n).view.data + 54, master.data + 54, 1024) != 0)
                Problem(Name(n) + ": colour table differs from item 2's");
    }

    void Keys()
    {
        // One key pixel is enough to reject an item, so both loops stop at the first and the item
        // gets a single message. Keyed items are passed over; they aren't required to contain the
        // key.
        for (int n = 1; n <= kEditorItemCount; ++n) {
            if (!Valid(n) || Keyed(n)) continue;
            const BmpView& v = At(n).view;
            bool found = false;
            for (int y = 0; y < v.height && !found; ++y)
                for (int x = 0; x < v.width && !found; ++x) found = IsKey(v, x, y);
            if (found) Problem(Name(n) + ": an item drawn without the colour key holds it");
        }
    }

    // a is the reference and b the one named in the message. Position counts as well as size.
    void SameRect(int a, int b)
    {
        if (Valid(a) && Valid(b) && !(At(a).rect == At(b).rect))
            Problem(Name(b) + ": rectangle differs from item " + std::to_string(a) + "'s");
    }

    void SameMask(int a, int b)
    {
        SameRect(a, b);
        // SameRect has already reported a mismatch. Going on would use a's width and height to
        // read pixels of b, which may be smaller.
        if (!Valid(a) || !Valid(b) || !(At(a).rect == At(b).rect)) return;
        for (int y = 0; y < At(a).view.height; ++y)
            for (int x = 0; x < At(a).view.width; ++x)
                if (IsKey(At(a).view, x, y) != IsKey(At(b).view, x, y)) {
                    Problem(Name(b) + ": transparent mask differs from item " + std::to_string(a) + "'s");
                    return;
                }
    }

    void Size(int n, int width, int height, bool atLeast, const char* what)
    {
        if (!Valid(n)) return;
        const Rect& r = At(n).rect;
        const bool ok = atLeast ? r.Width() >= width && r.Height() >= height : r.Width() == width && r.Height() == height;
        if (!ok)
            Problem(Name(n) + ": " + what + " must be " + (atLeast ? "at least " : "") + std::to_string(width) + " x " +
                    std::to_string(height));
    }

    void Pictures()
    {
        Size(kItemBackground, kWidth, kHeight, false, "the background");
        for (int i = 0; i < kButtons; ++i) SameRect(ButtonUpItem(i), ButtonDownItem(i));
        SameRect(kItemHelpUnlit, kItemHelpLit);
        SameRect(kItemQuitPressed, kItemQuitUp);
        for (int k = 0; k < 5; ++k) {
            Size(kItemBlockKeyHeld + 2 * k, 512, 8, true, "a block strip");
            // Frame 0 is the reference, so k = 0 has nothing to compare. Lane lamps may be of any
            // size as long as they agree, while mute and solo lamps must also be kLampSize square.
            if (k) SameMask(LaneLampItem(0), LaneLampItem(k));
        }
        for (int f = 0; f < 4; ++f) {
            Size(kItemMuteSolo + f, kLampSize, kLampSize, false, "a mute or solo lamp");
            if (f) SameMask(kItemMuteSolo, kItemMuteSolo + f);
        }
        SameMask(kItemZoomKnob, kItemZoomKnobActive);
    }

    // Items drawn at explicit places, and the background, sit at (0, 0).
    void Placements()
    {
        std::vector<int> atZero{kItemBackground, kItemRulerCell, kItemMarkerFlag, kItemZoomKnob, kItemZoomKnobActive};
        // Takes in the block strips, the lane lamps between them and the four mute and solo lamps
        // in one sweep.
        for (int n = kItemBlockKeyHeld; n <= kItemMuteSolo + 3; ++n) atZero.push_back(n);
        for (int n : atZero)
            if (Valid(n) && (At(n).rect.left != 0 || At(n).rect.top != 0)) Problem(Name(n) + ": must be placed at (0,0)");
    }

    // The knob of level 14 stands 7 x 14 + 2 pixels left of level 0's, inside the track.
    void Slider()
    {
        if (!Valid(kItemZoomSlider) || !Valid(kItemZoomKnob)) return;
        const Rect& track = At(kItemZoomSlider).rect;
        const Rect& knob = At(kItemZoomKnob).rect;
        // With an 8 x 10 knob the track must be at least 8 + 98 + 2 = 108 wide and, by the next
        // test, 10 + 5 = 15 high.
        if (track.Width() < knob.Width() + 7 * 14 + 2)
            Problem("item 78: the zoom slider is too narrow for its knob's 15 places");
        if (track.Height() < knob.Height() + 5) Problem("item 78: the zoom slider is lower than its knob stands");
    }

    // Controls' hit areas apart from each other, the hover areas and the layout's edge.
    void Apart()
    {
        std::vector<std::pair<std::string, Rect>> controls;
        // One picture stands for each control, because Pictures reports a pair whose rectangles
        // differ.
        for (int i = 0; i < kButtons; ++i) controls.push_back({Name(ButtonDownItem(i)), At(ButtonDownItem(i)).rect});
        for (int n : {kItemHelpLit, kItemQuitUp, kItemZoomSlider}) controls.push_back({Name(n), At(n).rect});
        const Rect screen{0, 0, kWidth, kHeight};
        for (size_t a = 0; a < controls.size(); ++a) {
            if (!screen.Contains(controls[a].second)) Problem(controls[a].first + " lies partly outside the 640 x 480 layout");
            // Starting at a + 1 tests a pair once and keeps a control from being compared with
            // itself.
            for (size_t b = a + 1; b < controls.size(); ++b)
                if (controls[a].second.Intersects(controls[b].second))
                    Problem("hit areas of " + controls[a].first + " and " + controls[b].first + " overlap");
            for (int h = 0; h < kHotAreas; ++h) {
                const Box& box = kHotAreaBoxes[h];
                if (controls[a].second.Intersects(Rect{box.left, box.top, box.right, box.bottom}))
                    Problem(controls[a].first + " covers hover area " + std::to_string(h));
            }
        }
    }

    int m_depth;
    std::vector<KdfItem> m_raw;
    std::vector<Loaded> m_items;
    std::vector<std::string> m_problems;
};

}  // namespace

std::vector<std::string> CheckEditorSkin(const Bytes& file, int depth) { return EditorCheck(file, depth).Run(); }

// Looks at the start of the last path component, ignoring case, and not at the extension:
// "drivers\Editor8.kdf" is reduced to "editor8.kdf" and accepted.
bool IsEditorFileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    return name.rfind("editor", 0) == 0;
}

}  // namespace skin
