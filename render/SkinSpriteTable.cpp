#include "render/SkinSpriteTable.h"

namespace songui {

const std::vector<int>& SpriteCreationOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> items{3};
        for (int item = 8; item <= 490; ++item) items.push_back(item);
        for (int item : {2, 4, 5, 6, 7}) items.push_back(item);
        return items;
    }();
    return order;
}

bool IsKeyedSkinItem(int item)
{
    // Opaque: backgrounds and start picture, the solo and mix lamps, meter
    // LEDs, the studio's buttons, the help and quit buttons, the other rooms'
    // buttons and the level meter.
    struct Range { int first, last; };
    static constexpr Range kOpaque[] = {{2, 7}, {121, 122}, {124, 197}, {324, 400}};
    if (item < 2 || item > 490) return false;
    for (const Range& r : kOpaque)
        if (item >= r.first && item <= r.last) return false;
    return true;
}

}  // namespace songui
