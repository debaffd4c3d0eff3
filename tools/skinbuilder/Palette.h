#pragma once
// The 8-bit skin's master palette: the twenty Windows static colours at 0-9
// and 246-255 (253, magenta, is the colour key) and 236 skin colours chosen
// by median cut from the pictures themselves.
#include "Canvas.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace skin {

constexpr uint8_t kKeyIndex = 253;
constexpr Rgb kKeyColour{255, 0, 255};
constexpr int kFirstSkinColour = 10, kLastSkinColour = 245;

// The twenty reserved colours of the Windows system palette, by index.
const std::array<Rgb, 256>& StaticColours();
bool IsStaticIndex(int i);

class Palette {
public:
    explicit Palette(const std::vector<const Canvas*>& pictures);
    const std::array<Rgb, 256>& Colours() const { return m_colours; }
    // The nearest opaque entry (never the key).
    uint8_t Nearest(Rgb c);

private:
    std::array<Rgb, 256> m_colours{};
    std::unordered_map<uint32_t, uint8_t> m_cache;
};

}  // namespace skin
