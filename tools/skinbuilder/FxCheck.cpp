/*
 * Turns the bytes of one FX graphics file into a list of problem texts, which stays empty when the
 * checks find nothing. The constructor loads the file and keeps one view per item number, marked
 * valid only once its picture, depth and placement have passed. Run then applies the rules of the
 * room or of the pictures to those views. The rules pass over invalid views, so one bad item does
 * not set off a chain of messages. Both stages add to the same problem list.
 */
#include "FxCheck.h"

#include "Kdf.h"
#include "Palette.h"
#include "rooms/FxStudioLayout.h"

#include <cctype>
#include <cstring>

namespace skin {

namespace {

using namespace fxlayout;

class FxCheck {
public:
    // m_last is computed from m_room, so m_room must stay declared before it: members are
    // initialised in declaration order, not in the order of this list.
    FxCheck(const Bytes& file, SkinFamily family, int depth)
        : m_room(family == SkinFamily::FxRoom), m_last(m_room ? int(kDspLastItem) : kFxLastItem), m_depth(depth) {
        Load(file);
    }

    std::vector<std::string> Run() {
        // The views stay empty when the file could not be read or its directory was too short. At
        // would then index an empty vector, so only the loading problems are returned.
        if (m_views.empty()) return m_problems;
        Palettes();
        if (m_room) {
            Keys();
            Groups();
            Fixed(kItemBackground, RectAt(0, 0, songui::kSkinWidth, songui::kSkinHeight), "the background");
            HitAreas();
            Bounds(Rect{0, 0, songui::kSkinWidth, songui::kSkinHeight}, 0, 0);
        } else {
            // Pictures are drawn at the picture place plus their placement.
            Bounds(Rect{kPictureArea.left, kPictureArea.top, kPictureArea.right, kPictureArea.bottom}, kPictureX,
                   kPictureY);
        }
        return m_problems;
    }

private:
    struct View {
        bool valid = false;
        BmpView bmp;
        Rect rect;
    };
    void Problem(std::string text) { m_problems.push_back(std::move(text)); }
    static std::string Item(int n) { return "item " + std::to_string(n); }
    const View& At(int n) const { return m_views[n - 1]; }
    bool Valid(int n) const { return At(n).valid; }
    bool IsKey(const BmpView& v, int x, int y) const { return v.Pixel(x, y) == KeyPixel(m_depth); }

    void Load(const Bytes& file) {
        std::vector<KdfItem>& raw = m_raw;  // the views point into its bytes
        if (!ReadKdf(file, raw, m_problems)) return;
        if (raw.size() < (size_t)m_last) {
            Problem("the directory has " + std::to_string(raw.size()) + " entries; the FX Studio needs " +
                    std::to_string(m_last));
            return;
        }
        m_views.resize(m_last);
        for (int n = 2; n <= m_last; ++n) {
            const KdfItem& it = raw[n - 1];
            View& v = m_views[n - 1];
            if (it.bmp.empty()) continue;
            std::string why = ParseBmp(it.bmp.data(), it.bmp.size(), v.bmp);
            if (!why.empty()) {
                Problem(Item(n) + ": " + why);
                continue;
            }
            // With depth 0 the first picture that parses sets the depth for the rest: if item 2
            // has 8 bits, a 16-bit item 3 is reported.
            if (m_depth == 0) m_depth = v.bmp.depth;
            if (v.bmp.depth != m_depth) {
                Problem(Item(n) + ": " + std::to_string(v.bmp.depth) + " bits per pixel in a " + std::to_string(m_depth) +
                        "-bit file");
                continue;
            }
            // The limit is 16777216 either way, which leaves most of the int range free for adding
            // a picture's size and the offsets used in Bounds.
            if (it.x < -kWorld || it.x > kWorld || it.y < -kWorld || it.y > kWorld) {
                Problem(Item(n) + ": placed far off any screen");
                continue;
            }
            v.valid = true;
            v.rect = RectAt(it.x, it.y, v.bmp.width, v.bmp.height);
        }
    }

    void Palettes() {
        if (m_depth != 8 || !Valid(2)) return;
        const BmpView& master = At(2).bmp;
        const auto& statics = StaticColours();
        for (int i = 0; i < 256; ++i)
            if (IsStaticIndex(i) && !(master.TableColour(i) == statics[i]))
                Problem("item 2: palette entry " + std::to_string(i) + " is not the Windows static colour");
        // A BMP's colour table follows 14 bytes of file header and 40 of info header, hence offset
        // 54, and 256 entries of 4 bytes make 1024. The comparison relies on ParseBmp accepting
        // only 8-bit pictures that hold the full table.
        for (int n = 3; n <= m_last; ++n)
            if (Valid(n) && std::memcmp(At(n).bmp.data + 54, master.data + 54, 1024) != 0)
                Problem(Item(n) + ": colour table differs from item 2's");
    }

    // Slot buttons are recognised by their range, so the fader tracks must be numbered right after
    // them. The answer has to agree with the keyed flags that BuildFxStudioRoom passes to Put.
    static bool Keyed(int n) {
        return (n >= kItemSlotButtons && n < kItemFaderTracks) || n == kItemKnobHighlighted || n == kItemKnobNormal;
    }

    void Keys() {
        for (int n = 2; n <= m_last; ++n) {
            if (!Valid(n) || Keyed(n)) continue;
            const BmpView& v = At(n).bmp;
            bool found = false;
            for (int y = 0; y < v.height && !found; ++y)
                for (int x = 0; x < v.width && !found; ++x) found = IsKey(v, x, y);
            if (found) Problem(Item(n) + ": opaque item holds the colour key");
        }
    }

    void Same(std::initializer_list<int> group, bool mask) {
        const int first = *group.begin();
        for (int n : group) {
            if (!Valid(n) || !Valid(first)) continue;
            // Equal rectangles also mean equal picture sizes, since Load takes the size from the
            // bitmap. The mask loops below can therefore read both pictures at the same x and y.
            if (!(At(n).rect == At(first).rect)) {
                Problem(Item(n) + ": rectangle differs from item " + std::to_string(first) + "'s");
                continue;
            }
            bool same = true;
            for (int y = 0; mask && y < At(n).bmp.height && same; ++y)
                for (int x = 0; x < At(n).bmp.width && same; ++x)
                    same = IsKey(At(n).bmp, x, y) == IsKey(At(first).bmp, x, y);
            if (!same) Problem(Item(n) + ": transparent mask differs from item " + std::to_string(first) + "'s");
        }
    }

    void Groups() {
        for (int i = 0; i < kTransportButtons; ++i) Same({kItemTransportUp + i, kItemTransportDown + i}, false);
        Same({kDspHelpLit, kDspHelpUnlit}, false);
        Same({kDspQuitUp, kDspQuitDown}, false);
        for (int i = 0; i < kSlots; ++i) Same({kItemSlotButtons + 2 * i, kItemSlotButtons + 2 * i + 1}, true);
        Same({kItemKnobNormal, kItemKnobHighlighted}, true);
        Same({kItemLoadPresetDown, kItemLoadPresetUp}, false);
        Same({kItemSavePresetDown, kItemSavePresetUp}, false);
        for (int i = 0; i < kDecks; ++i) Same({kItemDeckLampsFull + i, kItemDeckLampsChosen + i}, false);
        for (int f = 1; f < kBusyFrames; ++f) Same({kItemBusyFrames, kItemBusyFrames + f}, false);
        Same({kItemLoopUpDown, kItemLoopUpUp}, false);
        Same({kItemLoopDownDown, kItemLoopDownUp}, false);
        // The knobs are drawn along the fader travel; their value text must fit.
        if (Valid(kItemKnobNormal) && At(kItemKnobNormal).rect.Width() < kFaderTextRight)
            Problem(Item(kItemKnobNormal) + ": a knob narrower than its value text");
    }

    void Fixed(int n, Rect expected, const char* what) {
        if (Valid(n) && !(At(n).rect == expected)) Problem(Item(n) + ": " + what + " must be 640x480 at (0,0)");
    }

    void HitAreas() {
        // One image stands for each control, because Groups already reports a pair whose
        // rectangles differ. Listing both images of a control would make it overlap itself.
        std::vector<int> areas;
        for (int i = 0; i < kTransportButtons; ++i) areas.push_back(kItemTransportDown + i);
        for (int n : {int(kDspHelpLit), int(kDspQuitUp), int(kItemLoadPresetDown), int(kItemSavePresetDown),
                      int(kItemLoopUpDown), int(kItemLoopDownDown)})
            areas.push_back(n);
        for (int i = 0; i < kDecks; ++i) areas.push_back(kItemDeckLampsFull + i);
        for (int i = 0; i < kSlots; ++i) areas.push_back(kItemSlotButtons + 2 * i);
        for (int i = 0; i < kFaders; ++i) areas.push_back(kItemFaderTracks + i);
        for (size_t a = 0; a < areas.size(); ++a)
            for (size_t b = a + 1; b < areas.size(); ++b)
                if (Valid(areas[a]) && Valid(areas[b]) && At(areas[a]).rect.Intersects(At(areas[b]).rect))
                    Problem("hit areas of " + Item(areas[a]) + " and " + Item(areas[b]) + " overlap");
    }

    // Every item drawn at (dx, dy) plus its placement lies inside `area`; the
    // knobs are placed by the code along the travel of each fader.
    void Bounds(Rect area, int dx, int dy) {
        for (int n = 2; n <= m_last; ++n) {
            // The knobs are exempt in the room only; in the pictures file the same two numbers
            // belong to ordinary pictures, which must be checked.
            if (!Valid(n) || (m_room && (n == kItemKnobNormal || n == kItemKnobHighlighted))) continue;
            if (!area.Contains(At(n).rect.Moved(dx, dy))) Problem(Item(n) + " lies partly outside its place in the layout");
        }
    }

    static constexpr int kWorld = 1 << 24;
    bool m_room;
    int m_last;
    int m_depth;
    std::vector<KdfItem> m_raw;
    std::vector<View> m_views;
    std::vector<std::string> m_problems;
};

bool StartsWith(const std::string& name, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (name.size() < n) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a file name with
    // accented letters can hold.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)name[i]) != std::tolower((unsigned char)prefix[i])) return false;
    return true;
}

}  // namespace

// Folders are cut off at the last slash of either kind, so "drivers\DSP8.kdf" is judged as
// "DSP8.kdf". A path that ends in a slash leaves an empty name and gives Main.
SkinFamily FamilyFromFileName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (StartsWith(name, "DSP")) return SkinFamily::FxRoom;
    if (StartsWith(name, "fx")) return SkinFamily::FxPictures;
    return SkinFamily::Main;
}

// A family other than FxRoom is checked by the pictures' rules. The bytes need to live only for
// the call, as the result holds its own strings.
std::vector<std::string> CheckFxFile(const Bytes& file, SkinFamily family, int depth) {
    return FxCheck(file, family, depth).Run();
}

}  // namespace skin
