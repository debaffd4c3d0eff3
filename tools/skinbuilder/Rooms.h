#pragma once
// The rooms' backgrounds before their controls are set in, and the other
// full-screen pictures of the skin.
#include "Canvas.h"

#include <string_view>

namespace skin::rooms {

// The strip every room has at the top: the studio's name, the room's name,
// the title display and the place of the help and quit buttons.
void Header(Canvas& c, std::string_view room, bool buttons = true);

Canvas ControlRoomBase();
Canvas RemixRoomBase();
Canvas RecordingRoomBase();
Canvas CreditsRoomBase();
// The help-on variant of the Remixing Studio differs only in its banner.
void RemixHelpBanner(Canvas& c, bool helpOn);
Canvas StartPicture();
Canvas SplashPicture();
Canvas CreditsPicture();

}  // namespace skin::rooms
