#pragma once
#include <memory>
#include <string>

#include "mfc/WinTypes.h"
#include "model/SongServices.h"

// Start-up wiring of the services a lower layer calls up into a higher one,
// where the lower layer must not know the higher:
// - the preferences hand their scratch volume to the scratch controller, and
//   a tempo change of the controller reloads the preferences' default sounds;
// - the offline effects render through the engine, and tracks render their
//   stored effect slots through the offline effects;
// - (Windows) the renderer tops up the audio output before each blit while
//   the performance switch for pumping while drawing is on;
// - (Windows) the track model's and the synthesizer's messages take their
//   texts from the studio's string table and show in the studio's boxes
//   (application caption, controller messages suspended);
// - (Windows) the song copies its tracks beside a mix under the shell's
//   "Save Tracks with Mix File" progress dialog.
// The studio program calls it once at start-up, before it loads its
// settings; calling it again changes nothing.
void ConnectStudioServices();

// The renderer's blit-time top-up: pumps the synthesizer's output when the
// performance switch for pumping while drawing is on and the synthesizer
// exists.
void RefillAudioWhileDrawing();

#ifdef _WIN32
// The track messages' box and text source.
void ShowTrackMessageBox(UINT id, const std::string& text);
std::string StudioTableText(UINT id);
// Opens the tracks-copy progress dialog over the main window; null when it
// cannot be made.
std::unique_ptr<SaveTracksProgressView> OpenSaveTracksDialog();
#endif
