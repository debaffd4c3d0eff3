#pragma once
// Services of the Remixing Studio used by the device bridges.

// Starts the mix from the Remixing Studio on a track key; 1 when it plays.
int StartPlayback(int key);
