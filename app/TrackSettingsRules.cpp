// The window-free rules of the Track Settings and classic Load Track dialogs.
#include "app/TrackSettingsRules.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The base is the twelfth root of two and the exponent is negated, so raising the pitch makes the
// ratio smaller: 12 half-steps give about 0.5, 0 gives 1 and -12 gives about 2.
double PitchRatioFromHalfSteps(double halfSteps)
{
    return std::pow(1.059463094, -halfSteps);
}

namespace {

// The flag tells the caller that the value was changed, so that it can write the limited one back
// to its box.
LimitedValue Limit(double value, double low, double high)
{
    // Not a number (a box scanned as "nan") is taken as the low limit.
    if (!(value >= low)) return {low, true};
    if (value > high) return {high, true};
    return {value, false};
}

// The float's bytes are copied, not converted, so a LONG can carry it unchanged: 120.0f is kept as
// the integer 1123024896. StoreFloat is the exact reverse.
float LoadFloat(LONG stored)
{
    float value;
    std::memcpy(&value, &stored, sizeof value);
    return value;
}

LONG StoreFloat(float value)
{
    LONG stored;
    std::memcpy(&stored, &value, sizeof stored);
    return stored;
}

}  // namespace

LimitedValue LimitHalfSteps(double halfSteps)
{
    // Eight octaves each way, which keeps the pitch ratio between about 1/256 and 256.
    return Limit(halfSteps, -96.0, 96.0);
}

LimitedValue LimitTimeRatio(double ratio)
{
    return Limit(ratio, 1.0 / 256.0, 8.0);
}

LimitedValue LimitLoopBeats(double beats)
{
    return Limit(beats, 1.0, 16384.0);
}

double ScanDouble(const char* text, double previous)
{
    double value;
    // A leading number is enough, so "2.5x" gives 2.5; empty text or plain words keep the previous
    // value.
    return text && std::sscanf(text, "%lf", &value) == 1 ? value : previous;
}

long ScanLong(const char* text, long previous)
{
    if (!text) return previous;
    char* end = nullptr;
    // Parsing stops at the first character that is not a digit, so "12.7" gives 12. When no digits
    // are found, end stays at the start of the text and the previous value is kept.
    const long value = std::strtol(text, &end, 10);
    if (end == text) return previous;
    // Out of range saturates, and never to a value whose negation overflows.
    return value == LONG_MIN ? -LONG_MAX : value;
}

CString FormatHalfSteps(double halfSteps)
{
    CString text;
    text.Format("%3.2f", halfSteps);
    return text;
}

CString FormatTimeRatio(double ratio)
{
    CString text;
    text.Format("%5.4f", ratio);
    return text;
}

// Returns true when the change is baked into the samples and the track must be loaded again. Long
// release and sync start can be set on a loaded track, so they return false.
bool ToggleTrackOption(TrackOptionFlags& flags, TrackOption option)
{
    // A sound file tempo has to act through automatic pitch or automatic time. When neither is on,
    // the cases below choose pitch; one already chosen is left as it is.
    const bool neitherAuto = !flags.autoPitch && !flags.autoTime;
    switch (option) {
    case TrackOption::AutoPitch:
        flags.autoPitch = !flags.autoPitch;
        return true;
    case TrackOption::AutoTime:
        flags.autoTime = !flags.autoTime;
        return true;
    case TrackOption::LongRelease:
        flags.longRelease = !flags.longRelease;
        return false;
    case TrackOption::SyncStart:
        flags.syncStart = !flags.syncStart;
        return false;
    case TrackOption::WavLoop:
        flags.loopGiven = !flags.loopGiven;
        return true;
    case TrackOption::WavTempo:
        flags.tempoGiven = !flags.tempoGiven;
        if (flags.tempoGiven) {
            // A given and a computed tempo exclude each other, though both may be off. Switching
            // the tempo off again does not undo automatic pitch.
            flags.computeTempo = 0;
            if (neitherAuto) flags.autoPitch = 1;
        }
        return true;
    case TrackOption::ComputeTempo:
        flags.computeTempo = !flags.computeTempo;
        if (flags.computeTempo) {
            flags.tempoGiven = 0;
            // The tempo is computed from the loop's beat count, so that count has to be given.
            flags.loopGiven = 1;
            if (neitherAuto) flags.autoPitch = 1;
        }
        return true;
    }
    return false;
}

// Applies the toggle's rule to flags that did not come from a toggle, such as those read from a
// song, where a tempo may be set with neither automatic option on.
void FollowSoundFileTempo(TrackOptionFlags& flags)
{
    if ((flags.tempoGiven || flags.computeTempo) && !flags.autoPitch && !flags.autoTime) flags.autoPitch = 1;
}

// One float carries three cases: computing from 8 beats gives -8, a given tempo of 120 gives 120,
// and neither gives 0. Computing wins if both flags are set.
float SoundFileTempoArgument(const TrackOptionFlags& flags, float wavTempo, int beats)
{
    if (flags.computeTempo) return -static_cast<float>(beats);
    return flags.tempoGiven ? wavTempo : 0.0f;
}

bool BoxesNeedReload(const TrackBoxValues& kept, const TrackBoxValues& shown, bool soundFileOptions)
{
    // The tolerance absorbs rounding in the half-step text. From zero, 0.01 half-steps move the
    // ratio by about 0.0006 and do not count, while 0.02 move it by about 0.0012 and do.
    if (std::fabs(shown.pitchRatio - kept.pitchRatio) > 0.001) return true;
    // An exact comparison works for the time ratio, because the dialog keeps the value it read
    // back from its own box text.
    if (shown.timeRatio != kept.timeRatio) return true;
    return soundFileOptions && (shown.wavTempo != kept.wavTempo || shown.wavLoopBeats != kept.wavLoopBeats);
}

// Each row holds one option and each column one deck. A deck out of range reads the "no deck"
// column.
DeckSoundFileOptions ReadDeckSoundFileOptions(const LONG (&values)[5][17], int deck)
{
    if (deck < 0 || deck > kNoDeckSlot) deck = kNoDeckSlot;
    DeckSoundFileOptions options;
    options.tempoGiven = values[0][deck];
    options.loopGiven = values[1][deck];
    options.computeTempo = values[2][deck];
    options.tempo = LoadFloat(values[3][deck]);
    // A mix file may hold any count: it is read within the loop length's limits.
    options.loopBeats = static_cast<int>(LimitLoopBeats(values[4][deck]).value);
    return options;
}

void StoreDeckSoundFileOptions(LONG (&values)[5][17], int& madeWithoutDeck, int deck,
                               const DeckSoundFileOptions& options)
{
    // The "no deck" column is readable but not written here: without a real deck just the mark is
    // set and the table stays as it was.
    if (deck < 0 || deck >= kNoDeckSlot) {
        madeWithoutDeck = 1;
        return;
    }
    madeWithoutDeck = 0;
    values[0][deck] = options.tempoGiven;
    values[1][deck] = options.loopGiven;
    values[2][deck] = options.computeTempo;
    values[3][deck] = StoreFloat(options.tempo);
    values[4][deck] = options.loopBeats;
}

// The folder is expected to end in a backslash, since an entry is simply appended: "C:\Music\" and
// "Drums" give "C:\Music\Drums\". An entry such as "D:" replaces the folder with "D:\".
FolderStep StepIntoFolder(const std::string& current, const std::string& entry)
{
    FolderStep step;
    if (entry.size() == 2 && entry[1] == ':') {
        step.folder = entry + "\\";
        return step;
    }
    if (entry == "..\\" || entry == "..") {
        // The folder without its trailing backslash, cut after the previous one.
        const std::string trimmed =
            !current.empty() && current.back() == '\\' ? current.substr(0, current.size() - 1) : current;
        // From "C:\Music\Loops\" the cut leaves "C:\Music\". From "C:\" just "C:" remains, with no
        // backslash to cut at, so the step is refused and the folder in the result stays empty.
        const size_t cut = trimmed.find_last_of('\\');
        if (cut == std::string::npos) {
            step.cannotChangeDrive = true;
            return step;
        }
        step.folder = trimmed.substr(0, cut + 1);
        return step;
    }
    step.folder = current + entry;
    if (step.folder.empty() || step.folder.back() != '\\') step.folder += '\\';
    return step;
}

// The order matters: compact mode wins over the other two conditions.
ClassicLoad ChooseClassicLoad(bool compact, bool sameAsLastLoaded, bool soundFile)
{
    if (compact) return ClassicLoad::Plain;
    if (sameAsLastLoaded || soundFile) return ClassicLoad::WithSettings;
    return ClassicLoad::WithEffects;
}

// On accepting, compact mode no longer means a plain load: a track gets its effects, and a sound
// file is treated as outside compact mode and gets the settings.
ClassicLoad ChooseClassicAcceptLoad(bool compact, bool sameAsLastLoaded, bool soundFile)
{
    if (compact && !soundFile) return ClassicLoad::WithEffects;
    return ChooseClassicLoad(false, sameAsLastLoaded, soundFile);
}

bool ClassicAcceptReloads(bool settingsChanged, bool selectionChanged, bool compact, bool soundFile)
{
    // In compact mode ChooseClassicLoad picks the plain load, so a track that is not a sound file
    // is loaded again on accepting even when nothing changed, this time with its effects.
    return settingsChanged || selectionChanged || (compact && !soundFile);
}
