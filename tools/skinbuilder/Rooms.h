#pragma once
// The rooms' backgrounds before their controls are set in, and the other
// full-screen pictures of the skin.
#include "Canvas.h"

namespace skin::rooms {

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
