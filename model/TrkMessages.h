#pragma once
// Messages of the track model and the synthesizer: string-table entries by
// number. The text comes from the string table through the text source the
// studio's start-up wiring installs, or from the built-in copy of the same
// entries where none is linked. It goes to the message hook: the studio's
// box routine (application caption, controller messages suspended) once the
// start-up wiring has run, a recorder in tests. Without a hook a Windows
// program gets a plain information box, the host build shows nothing.
#include <functional>
#include <string>

#include "mfc/WinTypes.h"

// id is 0 for a text in hand (an import log).
using TrackMessageHook = std::function<void(UINT id, const std::string& text)>;
void SetTrackMessageHook(TrackMessageHook hook);
bool HasTrackMessageHook();

// The string table's entry id; empty when the table lacks it.
using TrackTextSource = std::string (*)(UINT id);
void SetTrackTextSource(TrackTextSource source);
TrackTextSource GetTrackTextSource();

// The entry id: from the text source, else the built-in copy.
std::string TrackText(UINT id);

void ShowTrackMessage(UINT id);
// The entry is a format with one integer conversion.
void ShowTrackMessageArg(UINT id, int value);
// A text in hand, under the same caption.
void ShowTrackText(const char* text);
