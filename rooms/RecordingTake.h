#pragma once
// The take's playback, save, outside editor and load (RecordingTake.cpp).
#include <string>

#include "mfc/String.h"

void PlayTake();
// Called on the room's timer while the take plays; ends playback at its end.
void PollPlaybackEnd();
void EndPlayback();
// The save dialog; true when the take was saved under the chosen name.
bool SaveRecordingAs();
// Runs a command line; message 449 when it cannot start.
void RunProgram(const std::string& commandLine);
// The program path from the preferences, quoted when it holds blanks, with
// argument quoted after it.
void RunConfiguredProgram(const CString& program, const std::string* argument);
std::string QuotedForCommandLine(const std::string& path);
void RunSoundEditor();
// true when the room was left for the Remixing Studio.
bool LoadTakeOntoDeck();
