#pragma once
// The scratch controller's settings: what a .scratch file keeps, what the
// Scratch Settings dialog edits and what setting events (ids 0-17) change.
#include "mfc/String.h"
#include "mfc/WinTypes.h"

class CArchive;

struct ScratchSettings {
    // Longest scratch buffer and ring age a file or an event may ask for
    // (4 bars: the factory buffer is one beat); anything longer is refused
    // as damaged.
    static constexpr LONG kMaxTicks = 4 * 1920;
    static constexpr WORD kFileVersion = 3;

    LONG bufferTicks = 480;          // id 0: "Scratch Buffer Size (ticks)"
    LONG startMode = 2;              // id 1: 0 beginning, 1 middle, 2 first beat, 3 loudest, 4 middle
    LONG minimumPitch = 128;         // id 2: 16.16
    LONG maximumPitch = 0x80000;     // id 3
    LONG setting4 = 1;               // id 4: stored only
    LONG loopPlayback = 1;           // id 5
    double captureGain = 0.0;        // id 6: 0 as captured, 1 normalize, else a factor
    LONG monoOutput = 0;             // id 7
    LONG bufferAgeTicks = 2160;      // id 8: length of the mixer's scratch rings
    LONG startUpRate = 0;            // id 9: pitch step per block after a release; 0 instant
    LONG latencyOffset = -880;       // id 10: samples, added to the first-beat start
    double filterRate = 0.3;         // id 11: pitch smoothing, 0 off
    LONG useTrackSample = 1;         // id 12: scratch the track under the deck
    LONG muteTracksOnScratch = 0;    // id 13: factory defaults leave it as it is
    LONG pulsesPerBuffer = 1525;     // id 14: read by the scratch input handlers
    LONG alwaysDefaultSounds = 0;    // id 15: read by the scratch input handlers
    LONG stopTimeoutMs = 1500;       // id 16
    LONG pauseTimeoutMs = 50;        // id 17
    LONG envelopeStartLevel = -16384;
    LONG envelopeRate = 4096;
    double pitchIncrementFactor = 1.0;
    double secondFactor = 1.0;       // stored only
    LONG pitchQuantum = 128;         // "Limit pitch to multiples of"; 0 or less: no limit
    LONG forwardStartAlways = 1;     // a scratch begun backwards starts forwards
    WORD storedWord = 1;
    CString description = "Factory Defaults: 1 beat buffer, stereo, scratch track sounds.";
    SHORT baseTrack = 17;            // mixer track of deck 0; deck 1 uses base + 1
    SHORT scratchVolume = 95;        // 0..127

    // Every setting to its factory value but mute tracks on scratch.
    void SetFactoryDefaults();

    // Values the controller can work with: buffer size 1..kMaxTicks, age
    // 0..kMaxTicks, a start mode 0..4, finite factors and rates.
    bool IsUsable() const;

    // Sets the setting of a setting event; false (and nothing changed) for
    // an unknown id or a value the controller cannot work with. Id 3 comes
    // already multiplied by 128.
    bool SetById(int id, LONG value);
    // The double settings: capture gain (6) and filter rate (11).
    bool SetRealById(int id, double value);
    // The 16-bit value a setting event of ids 0-8 carries.
    WORD EventWord(int id) const;

    // The .scratch record. A load that fails (short file, a value the
    // controller cannot work with) throws and leaves the settings as they were;
    // the scratch volume is read only from version 3 on.
    void Serialize(CArchive& ar);
};

bool operator==(const ScratchSettings& a, const ScratchSettings& b);
