#pragma once
// The numbers the mouse handlers of the rooms deal in: pending controls,
// the room commands their releases return, and the track buttons' keys.
namespace roomcommand {

// Remixing Studio function buttons (also their pending numbers).
constexpr int kButtonStop = 0;
constexpr int kButtonPlay = 1;
constexpr int kButtonRecord = 2;
constexpr int kButtonOpenMix = 3;
constexpr int kButtonSaveMix = 4;
constexpr int kButtonBack = 5;

// Slider modes and "no drag" / "no track button held".
constexpr int kSliderPan = 0, kSliderTempo = 1, kSliderVolume = 2, kSliderPitch = 3;
constexpr short kNoSliderDrag = 99;
constexpr short kNoTrackButton = 99;

// Pending controls beyond the function buttons.
constexpr int kPendingRemixOptions = 18;
constexpr int kControlFirst = 22;     // 22..30 Control Room buttons
constexpr int kMacroLowFirst = 34;    // 34..41 macros 1 to 8
constexpr int kRecordingFirst = 36;   // 36..47 Recording Studio buttons
constexpr int kPendingHelp = 48;
constexpr int kPendingQuit = 49;
constexpr int kPendingReturn = 49;    // credits screen
constexpr int kPendingWebLink = 50;   // credits screen
constexpr int kTransformerFirst = 51; // 51, 52
constexpr int kPresetFirst = 60;      // 60..71
constexpr int kMacroHighFirst = 113;  // 113..116 macros 9 to 12

// Room commands.
constexpr int kCommandHelp = 29;
constexpr int kCommandEndStudio = 91;
constexpr int kCommandLeaveCredits = 98;
constexpr int kCommandScratch = 105;
constexpr int kMacroPressFirst = 112;
constexpr int kCommandRecord = 124;
constexpr int kCommandOpenMix = 32771;
constexpr int kCommandSaveMix = 32774;
constexpr int kCommandOptions = 32773;
constexpr int kCommandBack = 32775;
constexpr int kCommandPlay = 32787;
constexpr int kCommandStop = 32788;
constexpr int kCommandQuit = 32804;
constexpr int kTransformerPressFirst = 40984;
constexpr int kTransformerReleaseFirst = 40986;
constexpr int kRecordingPlay = 21;
constexpr int kRecordingStop = 22;
constexpr int kRecordingRecord = 77;

// The track buttons give the keyboard's track keys: I O L . , M J U E R F V C X S W.
constexpr int kTrackKeys[16] = {0x49, 0x4F, 0x4C, 0xBE, 0xBC, 0x4D, 0x4A, 0x55,
                                0x45, 0x52, 0x46, 0x56, 0x43, 0x58, 0x53, 0x57};

// Control Room buttons 0..8: new, open, save, export, options, and the doors
// to the Remixing, Recording, Editing and FX Studios.
constexpr int kControlRoomCommands[9] = {59, 32771, 32772, 32805, 32773, 32800, 32802, 32801, 32803};

// Recording Studio buttons 3..5: load to mix, save WAV, back.
constexpr int kRecordingCommands[3] = {97, 32772, 28};

// The exit pages: the maker's web page and the local page.
constexpr unsigned kStringMakerWebPage = 729;
constexpr unsigned kStringLocalPage = 626;

// Macro k (0..11) is pending as 34..41 or 113..116.
constexpr int MacroPending(int k) { return k < 8 ? kMacroLowFirst + k : kMacroHighFirst + k - 8; }
// The macro of a pending control, or -1.
constexpr int MacroFromPending(int pending)
{
    if (pending >= kMacroLowFirst && pending < kMacroLowFirst + 8)
        return pending - kMacroLowFirst;
    if (pending >= kMacroHighFirst && pending < kMacroHighFirst + 4)
        return pending - kMacroHighFirst + 8;
    return -1;
}

}  // namespace roomcommand
