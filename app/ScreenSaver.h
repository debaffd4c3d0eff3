#pragma once
// The screen saver is off while the studio runs. It is a setting of the
// whole session, so a start-up that stops after turning it off must not
// leave it off: ReleaseInstance, which runs at every exit, turns it back on.
void TurnScreenSaverOff();
// Turns it back on once, and only when this studio turned it off.
void RestoreScreenSaver();
