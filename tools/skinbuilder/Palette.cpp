/*
 * Reduces the colours of a set of pictures to one 256-colour palette and maps colours to its
 * indexes. The constructor counts the visible pixels, splits the colours into boxes by weighted
 * median cut, and puts the mean of each box between the static colours at both ends. Nearest then
 * searches that finished table and remembers its answers, which stay right only while the table is
 * unchanged.
 */
#include "Palette.h"

#include <algorithm>
#include <limits>

namespace skin {

namespace {

struct Entry {
    Rgb colour;
    uint32_t count;
};

// Gives 0xRRGGBB, used as the key of both the histogram and the cache; the constructor unpacks it
// with the same shifts.
uint32_t Pack(Rgb c) { return (uint32_t)c.r << 16 | (uint32_t)c.g << 8 | c.b; }

int Channel(Rgb c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; }

struct Box {
    std::vector<Entry> entries;
    int longest = 0, range = 0;
    uint64_t weight = 0;

    void Measure() {
        weight = 0;
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (const Entry& e : entries) {
            weight += e.count;
            for (int ch = 0; ch < 3; ++ch) {
                lo[ch] = std::min(lo[ch], Channel(e.colour, ch));
                hi[ch] = std::max(hi[ch], Channel(e.colour, ch));
            }
        }
        // Starting below zero lets a box with a single colour, whose spread is 0, still set
        // longest. On a tie the earlier channel wins.
        range = -1;
        for (int ch = 0; ch < 3; ++ch)
            if (hi[ch] - lo[ch] > range) range = hi[ch] - lo[ch], longest = ch;
    }

    // Weighted by pixel count and rounded: three pixels of red 10 and one of red 20 give 12.5,
    // stored as 13. The box must not be empty, or total would be zero.
    Rgb Mean() const {
        double sum[3] = {0, 0, 0}, total = 0;
        for (const Entry& e : entries) {
            for (int ch = 0; ch < 3; ++ch) sum[ch] += (double)Channel(e.colour, ch) * e.count;
            total += e.count;
        }
        return {(uint8_t)(sum[0] / total + 0.5), (uint8_t)(sum[1] / total + 0.5), (uint8_t)(sum[2] / total + 0.5)};
    }
};

// A colour that would match the magenta key on a 16-bit display.
bool LooksLikeKey(Rgb c) { return c.r >= 248 && c.g < 8 && c.b >= 248; }

}  // namespace

const std::array<Rgb, 256>& StaticColours() {
    static const std::array<Rgb, 256> colours = [] {
        std::array<Rgb, 256> p{};
        const Rgb low[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},
                             {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
        const Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                              {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
        // Fills 0 to 9 and 246 to 255; the entries between stay black until the constructor sets
        // them.
        for (int i = 0; i < 10; ++i) p[i] = low[i], p[246 + i] = high[i];
        return p;
    }();
    return colours;
}

bool IsStaticIndex(int i) { return i < kFirstSkinColour || i > kLastSkinColour; }

Palette::Palette(const std::vector<const Canvas*>& pictures) {
    m_colours = StaticColours();
    std::unordered_map<uint32_t, uint32_t> histogram;
    for (const Canvas* p : pictures)
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x)
                if (!p->IsClear(x, y)) ++histogram[Pack(p->At(x, y))];
    Box all;
    for (const auto& [packed, count] : histogram)
        all.entries.push_back({{(uint8_t)(packed >> 16), (uint8_t)(packed >> 8), (uint8_t)packed}, count});
    std::vector<Box> boxes;
    if (!all.entries.empty()) {
        all.Measure();
        boxes.push_back(std::move(all));
    }
    const size_t wanted = kLastSkinColour - kFirstSkinColour + 1;
    while (boxes.size() < wanted) {
        // Split the box with the most weight times spread, at its weighted median.
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            auto score = [](const Box& x) { return x.entries.size() < 2 ? 0.0 : (double)x.range * (double)x.weight; };
            return score(a) < score(b);
        });
        // A box with two or more distinct colours scores above zero, so if the best has just one,
        // no box can be split further.
        if (it->entries.size() < 2) break;
        int ch = it->longest;
        std::sort(it->entries.begin(), it->entries.end(),
                  [ch](const Entry& a, const Entry& b) { return Channel(a.colour, ch) < Channel(b.colour, ch); });
        uint64_t half = it->weight / 2, run = 0;
        size_t cut = 1;
        // The limits on cut leave at least one entry on both sides. Counts 5, 1, 1, 1 have half =
        // 4 and stop at cut = 1; counts 1, 1, 1, 5 run on to cut = 3.
        for (; cut < it->entries.size() - 1; ++cut) {
            run += it->entries[cut - 1].count;
            if (run >= half) break;
        }
        Box upper;
        upper.entries.assign(it->entries.begin() + cut, it->entries.end());
        it->entries.resize(cut);
        it->Measure();
        upper.Measure();
        // Comes last because push_back can move the boxes and invalidate it.
        boxes.push_back(std::move(upper));
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        Rgb c = boxes[i].Mean();
        // Green 8 is the smallest value that LooksLikeKey lets through.
        if (LooksLikeKey(c)) c.g = 8;
        m_colours[kFirstSkinColour + i] = c;
    }
    for (size_t i = boxes.size(); i < wanted; ++i) m_colours[kFirstSkinColour + i] = {0, 0, 0};
}

uint8_t Palette::Nearest(Rgb c) {
    uint32_t key = Pack(c);
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < 256; ++i) {
        // The key index is left out so that a visible colour cannot turn into the key.
        if (i == kKeyIndex) continue;
        const Rgb& p = m_colours[i];
        long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        // Weights the channels unequally: a difference of 10 costs 400 in green, 300 in red and
        // 200 in blue. On equal distances the lowest index stays.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) bestDistance = d, best = i;
    }
    m_cache.emplace(key, (uint8_t)best);
    return (uint8_t)best;
}

}  // namespace skin
