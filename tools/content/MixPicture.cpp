// The picture the studio shows while the demo mix loads: drawn with the
// skin builder's chassis, panels and lettering, so it looks like the skin,
// at the skin's 640 x 480 and written as the skin's 24-bit pictures are.
#include <cmath>

#include "ArchiveFiles.h"
#include "Bmp.h"
#include "ContentBuilder.h"
#include "Layout.h"
#include "Widgets.h"

namespace content {

namespace {

using namespace skin;

Canvas DemoMixCanvas()
{
    Canvas c(layout::kWidth, layout::kHeight);
    widgets::Chassis(c);
    widgets::Panel(c, {40, 110, 600, 370}, "");
    // Six deck lamps, one per demo loop, under the title.
    for (int i = 0; i < 6; ++i)
        widgets::Lamp(c, 170 + i * 60, 300, 12, i < 4 ? theme::kAccent : theme::kCyan, true);
    TextStyle logo = theme::Title(5);
    logo.colour = theme::kAccent;
    DrawTextIn(c, {40, 140, 600, 200}, "DEMO MIX", logo);
    DrawTextIn(c, {40, 215, 600, 240}, "SIX LOOPS - 120 BPM", theme::Title(2));
    DrawTextIn(c, {40, 255, 600, 270}, "DRUMS  BASS  CHORDS  PERCUSSION  LEAD  SWEEP", theme::Label());
    DrawTextIn(c, {40, 395, 600, 415}, "PRESS ENTER TO PLAY THE PERFORMANCE", theme::Label({150, 158, 170}));
    widgets::Screws(c, {4, 4, layout::kWidth - 4, layout::kHeight - 4});
    return c;
}

}  // namespace

std::string WriteMixPicture(const std::string& path)
{
    const Bytes bmp = EncodeBmp(DemoMixCanvas(), 24, nullptr);
    return WriteTextFile(path, std::string(bmp.begin(), bmp.end()));
}

}  // namespace content
