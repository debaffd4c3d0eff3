/*
 * Centres the fixed-size skin in the main window and picks the graphics file for a display depth.
 * File lookups go through the caller's exists callback, and the functions keep no state between
 * calls.
 */
#include "render/SongUILayout.h"

namespace songui {

LayoutOrigin OriginForWindow(int width, int height)
{
    LayoutOrigin origin;
    // A width of 801 gives (801 - 640) / 2 = 80; a width of 640 or less leaves 0.
    if (width > kSkinWidth) origin.x = (width - kSkinWidth) / 2;
    if (height > kSkinHeight) origin.y = (height - kSkinHeight) / 2;
    return origin;
}

GraphicsFileChoice ChooseGraphicsFile(const std::string& base, int screenDepth,
                                      const std::function<bool(const std::string&)>& exists)
{
    GraphicsFileChoice choice;
    int depth = screenDepth == 16 || screenDepth == 24 || screenDepth == 32 ? screenDepth : 8;
    choice.path = base + std::to_string(depth) + ".kdf";
    if (exists(choice.path)) return choice;

    // Set before the search, so it is also true when no file is found; the empty path tells that
    // case apart.
    choice.converted = true;
    for (int fallback : {8, 16, 24}) {
        std::string path = base + std::to_string(fallback) + ".kdf";
        if (exists(path)) {
            choice.path = path;
            choice.foundDepth = fallback;
            return choice;
        }
    }
    choice.path.clear();
    return choice;
}

}  // namespace songui
