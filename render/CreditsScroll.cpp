/*
 * Computes the credits picture's window rectangle by fitting the area's bounds to the picture's
 * width and shifting the result by the layout origin.
 */
#include "render/CreditsScroll.h"

namespace credits {

songui::LayoutRect ScrollRect(const ScrollArea& area, int alignment, int pictureWidth)
{
    songui::LayoutRect rect{area.left, area.top, area.right, area.top + area.height};
    if (pictureWidth) {
        if (alignment == kAlignLeft) {
            rect.right = rect.left + pictureWidth;
        } else if (alignment == kAlignCentre) {
            // Bounds 100 to 500 and width 200 give the middle 300, so 200 to 400.
            int middle = (rect.right - rect.left) / 2 + rect.left;
            rect.left = middle - pictureWidth / 2;
            rect.right = pictureWidth / 2 + middle;
        } else {
            rect.left = rect.right - pictureWidth;
        }
    }
    return rect.Moved(area.offsetX, area.offsetY);
}

}  // namespace credits
