#pragma once
// The rules the Track Settings and classic Load Track dialogs share, free of
// windows: the limits of the pitch and time boxes, which option changes need
// the track rebuilt from its file, how the sound-file options pull each other
// along, the per-deck sound-file options kept in the song, and the classic
// dialog's folder steps and load choice.
#include <string>

#include "mfc/String.h"

// The pitch ratio of a shift in half-steps (+12 gives about 0.5).
double PitchRatioFromHalfSteps(double halfSteps);

// A box value after its limit; limited tells the box must show it again.
struct LimitedValue {
    double value;
    bool limited;
};
LimitedValue LimitHalfSteps(double halfSteps);  // -96..96
LimitedValue LimitTimeRatio(double ratio);      // 1/256..8
// A loop length in beats: 1..16384 (no beats would cut every note from the
// track; the loop is rounded up to whole bars and must stay a 16-bit count).
LimitedValue LimitLoopBeats(double beats);

// C-style scanning of a box's text: text that does not parse leaves the
// previous value.
double ScanDouble(const char* text, double previous);
long ScanLong(const char* text, long previous);

// The boxes' numbers, in the formats the dialogs show them.
CString FormatHalfSteps(double halfSteps);  // "%3.2f"
CString FormatTimeRatio(double ratio);      // "%5.4f"

// The option check boxes of both dialogs.
struct TrackOptionFlags {
    int autoPitch = 0;
    int autoTime = 0;
    int longRelease = 0;
    int tempoGiven = 0;
    int loopGiven = 0;
    int computeTempo = 0;
    int syncStart = 0;
};
enum class TrackOption { AutoPitch, AutoTime, LongRelease, WavTempo, WavLoop, ComputeTempo, SyncStart };
// Flips an option as its box does, with the options it pulls along (a given
// tempo and a tempo from beats exclude each other and, with neither automatic
// flag on, switch automatic pitch shift on). True when the change can only be
// applied by rebuilding the track from its file.
bool ToggleTrackOption(TrackOptionFlags& flags, TrackOption option);
// Before a sound-file rebuild: a given tempo or a tempo from beats with
// neither automatic flag on switches automatic pitch shift on.
void FollowSoundFileTempo(TrackOptionFlags& flags);
// The sound-file tempo a rebuild is given: the given tempo, minus the beat
// count when the tempo comes from beats, else 0 (the file's own).
float SoundFileTempoArgument(const TrackOptionFlags& flags, float wavTempo, int beats);

// What the dialog keeps against what the boxes now say.
struct TrackBoxValues {
    double pitchRatio = 1.0;
    double timeRatio = 1.0;
    float wavTempo = 120.0f;
    int wavLoopBeats = 4;
};
// A pitch ratio off by more than 0.001, any other time ratio and, when the
// sound-file options count, another tempo or beat count need a rebuild.
bool BoxesNeedReload(const TrackBoxValues& kept, const TrackBoxValues& shown, bool soundFileOptions);

// The sound-file options the song keeps per deck (decks 0 to 15, 16 for
// none): tempo given, loop length given, tempo from beats, tempo, beats.
constexpr int kNoDeckSlot = 16;
struct DeckSoundFileOptions {
    int tempoGiven = 0;
    int loopGiven = 0;
    int computeTempo = 0;
    float tempo = 120.0f;
    int loopBeats = 4;
};
DeckSoundFileOptions ReadDeckSoundFileOptions(const LONG (&values)[5][17], int deck);
// Accepted settings: without a deck only madeWithoutDeck is set; for a deck
// its options are stored and madeWithoutDeck cleared.
void StoreDeckSoundFileOptions(LONG (&values)[5][17], int& madeWithoutDeck, int deck,
                               const DeckSoundFileOptions& options);

// The classic dialog's folder steps: a drive entry "X:" opens its root,
// "..\" the parent folder, any other name the folder inside. Folders end in
// a backslash. Empty with cannotChangeDrive when "..\" is taken at a root.
struct FolderStep {
    std::string folder;
    bool cannotChangeDrive = false;
};
FolderStep StepIntoFolder(const std::string& current, const std::string& entry);

// How the classic dialog loads the highlighted entry: the compact dialog
// plainly, the full one with its settings when the entry was loaded before
// or is a sound file, else with the track's effects.
enum class ClassicLoad { Plain, WithSettings, WithEffects };
ClassicLoad ChooseClassicLoad(bool compact, bool sameAsLastLoaded, bool soundFile);
// The load "Load Track" makes again: as the full dialog does, except that a
// track file chosen in the compact dialog gets its effects.
ClassicLoad ChooseClassicAcceptLoad(bool compact, bool sameAsLastLoaded, bool soundFile);
// Whether "Load Track" loads the entry again before placing it: after a
// change, or from the compact dialog for a track file (which was loaded
// plainly and must get its effects).
bool ClassicAcceptReloads(bool settingsChanged, bool selectionChanged, bool compact, bool soundFile);
