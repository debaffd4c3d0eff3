#pragma once
// The screen renderer: the one full-screen main window's DirectDraw objects,
// the skin data file and every skin sprite, the fonts, the fixed rectangles
// and hover areas of the skin, and the display state the rooms repaint from.
// The skin is a 640 x 480 layout centred in the main window; every draw adds
// the layout origin. Every caller tests g_pSongUI for null first.
//
// One class, several files: each topic keeps its members in its own
// render/SongUI<Topic>.cpp and its declarations in its own section below.
//
// The host build sees this header too (the song's tests stand in for the
// renderer), so the class has no out-of-line constructor: every field starts
// at its value below, and CreateObject does the rest (fonts, track display).
#include "mfc/WinTypes.h"
#include "model/SongSnapshot.h"
#include "render/SongUILayout.h"
#include "render/SongUISliderDrag.h"

#ifdef _WIN32
#include <windows.h>
#else
// What the host build needs of the window types to lay out the class.
struct RECT {
    LONG left, top, right, bottom;
};
struct POINT {
    LONG x, y;
};
typedef struct HFONT__* HFONT;
#endif

class CArchive;
class CCreditsWnd;
class CGraphicDD;
class CGraphicsDataFile;
class CSong;
class CString;
class CTrk;
class CWnd;
class CXYPad;
struct IDirectDraw;
struct IDirectDraw2;
struct IDirectDrawSurface;
struct IDirectDrawSurface2;

// The room shown by the renderer.
typedef WORD RoomCode;
enum : WORD {
    kRoomRemixingStudio = 0,
    kRoomCredits = 3,
    kRoomRecordingStudio = 4,
    kRoomFxStudio = 5,
    kRoomControlRoom = 6,
    kRoomNone = 7,           // no room entered yet
    kRoomEditingStudio = 8,
    kRoomRemixFromRoomProc = 9,  // only ever in the previous-room word
};

// Skin items by number: the renderer's sprite slot of an item is its number.
// A group is named by its first item; the i-th sprite of a group is
// Sprite(first + i).
enum SkinItem : int {
    kItemControlRoomBackground = 2,
    kItemStartPicture = 3,
    kItemRemixBackground = 4,          // help off; keeps a GDI copy
    kItemRemixHelpBackground = 5,      // help on
    kItemCreditsBackground = 6,
    kItemRecordingBackground = 7,
    kItemLightsState3And7 = 8,         // 16 track lights each set
    kItemLightsState1 = 24,            // also the track-light hit areas
    kItemLightsState2And9 = 40,
    kItemLightsState4 = 56,
    kItemLightsState5 = 72,
    kItemLightsState6 = 88,
    kItemLightsState8 = 104,
    kItemLockLampLit = 120,            // mode word 43
    kItemSoloLampLit = 121,            // mode word 40
    kItemMixLampFull = 122,
    kItemLockLampUnlit = 123,
    kItemSoloLampUnlit = 124,
    kItemMixLampEmpty = 125,
    kItemMeterLedsUnlit = 126,         // 20: 0-9 left, 10-19 right
    kItemMeterLedsLit = 146,
    kItemRemixButtonsUp = 166,         // 16
    kItemRemixButtonsDown = 182,
    kItemTurntable0LampsOff = 198,     // 5 each
    kItemTurntable0LampsOn = 203,
    kItemTurntable1LampsOff = 208,
    kItemTurntable1LampsOn = 213,
    kItemBeatLamps = 218,              // 4
    kItemPanKnob = 222,                // 21 frames
    kItemTempoDial = 243,              // 24 frames
    kItemVolumeKnob = 267,             // 21 frames
    kItemPitchKnob = 288,              // 21 frames
    kItemCrossfaderKnob = 309,         // 4 frames
    kItemSpare = 313,                  // 2, never drawn
    kItemCounterGlyphs = 315,
    kItemSliderModeLit = 316,          // 4: pan, tempo, volume, pitch
    kItemSliderModeUnlit = 320,
    kItemHelpLit = 324,
    kItemQuitUp = 325,
    kItemHelpUnlit = 326,
    kItemQuitDown = 327,
    kItemCreditsButtonsDown = 328,     // 3: help, return, web link
    kItemCreditsButtonsUp = 331,
    kItemControlButtonsDown = 334,     // 9
    kItemControlButtonsUp = 343,
    kItemRecordingButtonsDown = 352,   // 12
    kItemRecordingButtonsUp = 364,
    kItemLevelMeter = 376,             // 25 frames
    kItemPresetsUnlit = 401,           // 12
    kItemPresetsLit = 413,             // also the preset hit areas
    kItemBarLamps = 425,               // 18 frames
    kItemMacrosUp = 443,               // 12
    kItemMacrosDown = 455,
    kItemTransformersLit = 467,        // 2
    kItemTransformersUnlit = 469,
    kItemTurntable0 = 471,             // 10: 0-8 spin, 9 rest
    kItemTurntable1 = 481,
    kItemLastSprite = 490,
};

class CSongUI {
public:
    // ---- Object, DirectDraw start-up, layout, skin file ----------------------
    static constexpr int kSpriteSlots = kItemLastSprite + 1;
    static constexpr int kTrackLights = 16;

    // Makes the renderer with its fonts and track display (the shell stores
    // it in g_pSongUI and deletes it at shutdown).
    static CSongUI* CreateObject();
    CSongUI() = default;
    // A renderer made by CreateObject frees its sprites, fonts, skin reader,
    // credits window and XY pad here; one made plainly owns nothing.
    ~CSongUI() { if (m_pfnFreeOwned) m_pfnFreeOwned(*this); }
    CSongUI(const CSongUI&) = delete;
    CSongUI& operator=(const CSongUI&) = delete;
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* address) noexcept;

    void SetMainWnd(CWnd* window) { m_pMainWnd = window; }
    // 0 on success, -1 on failure.
    SHORT InitDirectDraw(BOOL fullScreen);
    // Centres the skin in the main window and places the rectangles there.
    void ComputeLayout();
    void ComputeLayoutAt(songui::LayoutOrigin origin);
    // Picks base + "<depth>.kdf" for the screen depth, or a fallback; the
    // path buffer holds MAX_PATH characters and is empty when none exists.
    void FindGraphicsFile(LPCTSTR base, char* path);
    // Low word 0 on success, 0xFFFF on failure (after its message).
    DWORD OpenGraphicsFile();
    // 1 when done (or frozen); 0 when there is nothing to restore or a
    // sprite of the table still cannot draw.
    WORD RestoreSurfaces();
    void ReleaseDirectDraw();
    POINT GetOrigin() const { return POINT{m_originX, m_originY}; }
    void Serialize(CArchive&) { m_bGraphicsCreated = 1; }

    // ---- Sprite table and splash ---------------------------------------------
    // What the shell hands over for the splash: the document named on the
    // command line (its .bmp is the first splash) and the language suffix.
    void SetStartupDocument(LPCTSTR documentPath, LPCTSTR languageSuffix);
    // 0 on success, -1 when a sprite cannot be made or loaded.
    SHORT CreateGraphics();
    void EraseSplash();
    void DestroyGraphics();
    void ClearSpriteSlots();
    // The sprite of a skin item, null before the graphics exist.
    CGraphicDD* Sprite(int item) const { return item >= 0 && item < kSpriteSlots ? m_sprites[item] : nullptr; }

    // ---- Room painting -------------------------------------------------------
    void RedrawRoom();
    void ShowRemixRoom();
    void ShowControlRoom();
    void ShowCreditsScreen();
    void ShowRecordingRoom();
    void ResetTransportDisplay();
    // The entry of a room with a screen of its own (the Editing Studio): the
    // room words, and the controller's messages paused as in every room but
    // the Remixing Studio.
    void EnterScreenRoom(RoomCode room);

    // ---- Fields of the object and the start-up --------------------------------
    SHORT m_version = 3;
    // The display state the lights show and the one they were drawn from.
    SongSnapshot m_displayState;
    SongSnapshot m_prevDisplayState;
    int m_originX = 0, m_originY = 0;
    // Mouse state (meanings with the hit tests).
    SHORT m_pressedTrackButton = 99;   // 0..15 or 99 for none
    SHORT m_sliderDragMode = 99;       // 0..3 or 99 for none
    // Track display: the values shown in the Remixing Studio's LCDs.
    BYTE m_trackPan = 64;
    int m_trackPitch = 0;
    BYTE m_trackVolume = 75;
    float m_trackTempo = 120.0f;
    int m_lastDragX = -1, m_lastDragY = -1;
    char m_trackName[80] = {};
    char m_panText[30] = {};
    char m_tempoText[30] = {};
    char m_volumeText[30] = {};
    char m_pitchText[30] = {};
    // Values of the selected track when a drag begins, and the press point.
    BYTE m_dragStartPan = 0;
    BYTE m_dragStartVolume = 0;
    int m_dragStartPitch = 0;
    float m_dragStartTempo = 0.0f;
    int m_dragAnchorX = 0, m_dragAnchorY = 0;
    // LCD rectangles, in window coordinates.
    RECT m_panRect{}, m_tempoRect{}, m_volumeRect{}, m_pitchRect{};
    RECT m_trackNameRect{}, m_titleRect{}, m_presetNameRect{};
    SHORT m_sliderMode = 1;            // 0 pan, 1 tempo, 2 volume, 3 pitch
    int m_bGraphicsCreated = 0;
    RoomCode m_room = kRoomNone;
    RoomCode m_prevRoom = kRoomNone;
    SHORT m_pendingControl = -1;       // pressed and not yet released, -1 none
    CWnd* m_pMainWnd = nullptr;
    int m_bFullScreenMode = 0;
    int m_bSplashShown = 0;
    double m_recordingGain = 1.0;
    // Slider areas by mode, in window coordinates.
    RECT m_sliderRects[songui::kSliderModes]{};
    // DirectDraw: every sprite shares the IDirectDraw2 and the screen surface.
    IDirectDraw* m_pDirectDraw = nullptr;
    IDirectDraw2* m_pDirectDraw2 = nullptr;
    IDirectDrawSurface* m_pScreen = nullptr;
    IDirectDrawSurface2* m_pScreen2 = nullptr;
    CGraphicsDataFile* m_pSkinFile = nullptr;
    WORD m_screenDepth = 8;
    int m_b565 = 0;
    int m_bNonLocalVideoMemory = 0;
    int m_bConverted = 0;              // FindGraphicsFile fell back to another depth
    WORD m_foundDepth = 0;             // ...and to which
    char m_skinPath[260] = {};
    CCreditsWnd* m_pCredits = nullptr;
    // The Remixing Studio's XY pad; null until that room has created it.
    CXYPad* m_pXYPad = nullptr;
    char m_fontFace[32] = "Verdana";
    HFONT m_hFont = nullptr;           // current: Verdana 12 normal but while a title is drawn
    HFONT m_hFont13 = nullptr;
    HFONT m_hFont12 = nullptr;
    HFONT m_hFont13Bold = nullptr;
    HFONT m_hFont12Bold = nullptr;
    HFONT m_hFont12Italic = nullptr;
    // Crossfader drag and highlight state.
    int m_crossfaderDrag = 0;
    int m_crossfaderHighlight = 0;
    RECT m_crossfaderKnob{songui::kCrossfaderKnob.left, songui::kCrossfaderKnob.top,
                          songui::kCrossfaderKnob.right, songui::kCrossfaderKnob.bottom};
    // Hover areas in window coordinates (ComputeLayout moves them by the origin).
    RECT m_remixHotAreas[songui::kRemixHotAreas]{};
    RECT m_controlRoomHotArea{};
    RECT m_recordingHotAreas[songui::kRecordingHotAreas]{};
    // The sprite the hover tests aim the help bubble at for areas that are no sprite.
    CGraphicDD* m_pHotAreaAnchor = nullptr;
    // Drawing is frozen (nothing is drawn while set).
    BOOL m_bFrozen = FALSE;

    char m_startupDocument[260] = {};
    char m_languageSuffix[16] = {};
    // The sprite table: slot n holds skin item n (slots 0 and 1 stay empty).
    CGraphicDD* m_sprites[kSpriteSlots] = {};
    // A further set of track lights that no skin item fills.
    CGraphicDD* m_unusedLights[kTrackLights] = {};

    // ---- Calls the song, the mixer and the effect bank make -------------------
    // Title display of the skin.
    int DrawTitleText(LPCTSTR text);
    void DrawTitleTextCentered(LPCTSTR text);

    // Turns off the 12 SWEV preset buttons, selects the preset of the index
    // in the bank when it is not the current one, and lights its button.
    void SelectFxPreset(short index);

    // The song's MIDI-delay values, copied in while the song is shown.
    double m_midiDelayFloat = 0.0;
    SHORT m_midiDelayWord = 0;

    // What the song draws (each draws only in its room and when not frozen).
    void ShowTrackInfo(CTrk* track);
    void ShowTrackName(LPCTSTR name);
    void DrawPanKnob(int pan);
    void DrawVolumeKnob(int volume);
    void DrawPitchKnob(int transpose);
    void DrawTempo(float bpm);
    void DrawCrossfader();
    void DrawRemixButtonDown(int button);
    void LoadSongDisplayState(const SongSnapshot& state);
    void UpdateTrackLights();
    void RedrawAllTrackLights();
    void ResetDisplayState();
    void SetTrackState(int track, int state);
    int GetTrackState(int track);
    void DrawTrackLight2(int track);
    void DrawTrackLight3(int track);
    void DrawTrackLight6(int track);
    void DrawTrackLight8(int track);
    void DrawStereoMeters(LONG left, LONG right);
    void AnimateTurntable(int turntable);
    void SetTurntableScratch(int turntable, double speed);
    void DrawPositionCounter(DWORD tick);
    void DrawBeatPulse(int beat);
    void DrawBarPulse(int bar);

    // ---- LCD texts, knobs and dials, track lights, meters and buttons --------
    // (members in SongUIText.cpp, SongUIKnobs.cpp, SongUILights.cpp and
    // SongUIMeters.cpp; the pure mappings in KnobFrames.h, TextFit.h,
    // TrackLights.h and MeterScales.h)
    static constexpr DWORD kLcdGreen = 0x00FF00;  // RGB(0, 255, 0)
    // Direction of each turntable's spin (-1, 0, 1); reset with the display state.
    int m_turntableSpin[2] = {0, 0};

    // Stores the selected track's values and name (string 864 for none); draws nothing.
    void SetTrackInfoValues(int pan, int pitch, int volume, float tempo, LPCTSTR mixText, LPCTSTR trackText);
    void RedrawTrackInfo();
    void ShowTrackName(const CString& name);
    void RedrawMixTitle();
    // The song's title with its size, or string 229, centred in the title LCD.
    void DrawMixName();
    void DrawPanText(LPCTSTR text);
    void DrawTempoText(LPCTSTR text);
    void DrawVolumeText(LPCTSTR text);
    void DrawPitchText(LPCTSTR text);
    // One line in (x, y)-(x2, y + 16), layout coordinates: Verdana 12 bold, or
    // the current font in LCD green.
    void DrawBoldText(LPCTSTR text, int x, int y, int x2, BOOL centred, CGraphicDD* background, int bx, int by,
                      DWORD colour);
    void DrawLcdText(LPCTSTR text, int x, int y, int x2, BOOL centred, CGraphicDD* background, int bx, int by);
    void DrawText12Bold(const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx, int by,
                        DWORD colour);
    void DrawText13Bold(const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx, int by,
                        DWORD colour);
    // Restores the background under the window rectangle (from the sprite, or
    // the room's background), shortens the text to fit and draws it.
    void DrawTextFit(const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx, int by,
                     DWORD colour);
    // Shows a .bmp file centred over the skin: 1, or 0 when it cannot be loaded.
    int ShowBitmapFile(LPCTSTR path);

    void SelectAllTrackLights(CSong* song);
    void DeselectAllTrackLights(CSong* song);
    void SelectTrackLight(int deck, CSong* song);
    void SendControllerLights();
    void DrawTrackLight1(int deck);
    void DrawTrackLight4(int deck);
    void DrawTrackLight5(int deck);
    void StepTrackLightChaser(int mode);

    void DrawLevelMeter(LONG level);
    void DrawRemixButtonUp(int i);
    void DrawMacroButtonUp(int i);
    void DrawMacroButtonDown(int i);
    void DrawTransformerOff(int i);
    void DrawTransformerOn(int i);
    void DrawSliderModeButtonUp(int i);
    void DrawSliderModeButtonDown(int i);
    void DrawControlRoomButtonUp(int i);
    void DrawControlRoomButtonDown(int i);
    void DrawHelpQuitButton(int i);     // 0 help lit, 1 quit up
    void DrawHelpQuitButtonAlt(int i);  // 0 help unlit, 1 quit pressed
    void DrawCreditsButtonUp(int i);
    void DrawCreditsButtonDown(int i);
    void DrawRecordingButtonUp(int i);
    void DrawRecordingButtonDown(int i);
    void DrawPresetButtonUp(int i);
    void DrawPresetName();
    // Index of the button or light under the point, or 26 for none.
    short HitTestFxPresets(int x, int y) const;
    short HitTestTrackLights(int x, int y) const;

    // Helpers of the drawing above.
    void DrawItem(int item);  // a skin item's sprite at the layout origin
    void DrawTrackLight(int firstItem, int deck);
    bool IsRemixShown() const;  // the Remixing Studio is shown and not frozen
    void RestoreTextBackground(const RECT& layoutRect, CGraphicDD* background, int bx, int by);
    void DrawTextInFont(HFONT font, const RECT& rect, LPCTSTR text, BOOL centred, CGraphicDD* background, int bx,
                        int by, DWORD colour);
    void DrawNumberText(const RECT& rect, LPCTSTR text, char (&stored)[30]);
    void DrawCounterText(POINT at, const char* text);
    void MarkDeckSelection(CSong* song, int deck, bool select);
    void DrawButton(int firstItem, int count, int index, bool whileFrozen);
    short HitTestGroup(int firstItem, int count, int x, int y) const;

    // ---- Mouse hit tests and room commands, crossfader, hover help -----------
    // Points are client coordinates of the main window. The press and
    // release handlers return a room command (26: nothing to do) or the
    // virtual key of the track button under the point.
    static constexpr int kCommandNone = 26;
    int OnRemixLButtonDown(int x, int y, CSong* song);
    int OnRemixLButtonUp(int x, int y, CSong* song);
    int OnRemixLButtonDblClk(int x, int y, CSong* song);
    int OnRemixMouseMove(int x, int y, CSong* song);
    // Every mouse move while the button is held in the Remixing Studio.
    int OnSliderDrag(int x, int y, CSong* song);
    // Lights the mode button and shows the knob displays of that mode.
    void SelectSliderMode(int mode);
    int OnCreditsLButtonDown(int x, int y);
    int OnCreditsLButtonUp(int x, int y);
    int OnControlRoomLButtonDown(int x, int y);
    int OnControlRoomLButtonUp();
    int OnRecordingLButtonDown(int x, int y, BOOL recording);
    int OnRecordingLButtonUp(BOOL recording);
    int GetCurrentTrackPan();
    // Shows the credits screen on the way out; a click there ends the studio.
    void ShowQuitScreen();
    // The crossfader knob: the song's position plus a drag of delta steps
    // from where the drag began; the detent highlight ends on its timer.
    void MoveCrossfader(int delta, CSong* song);
    void EndCrossfaderHighlight();
    // Hover tests: the index of the control under the point (26: none); they
    // set the bubble-help topic and name the sprite the bubble stands above.
    int HelpHitTestRemix(int x, int y, CGraphicDD** anchor);
    int HelpHitTestControlRoom(int x, int y, CGraphicDD** anchor);
    int HelpHitTestRecording(int x, int y, CGraphicDD** anchor);
    int HelpHitTestCredits(int x, int y, CGraphicDD** anchor);

    // The tempo drag, the crossfader at the start of its drag, and the way out.
    TempoDrag m_tempoDrag;
    SHORT m_crossfaderStart = 100;
    int m_bQuitting = 0;
    int m_bLeaveAfterCredits = 0;
    char m_exitPage[260] = {};  // opened when the studio ends
    int m_bLinkLit = 0;         // the credits' web link shows under the pointer

private:
    // Set by CreateObject: frees what the renderer owns.
    void (*m_pfnFreeOwned)(CSongUI&) = nullptr;
    static void FreeOwned(CSongUI& ui);
    bool ShowSplash();
    void ShowScreenNow();
    CGraphicDD* MakeSprite(int item, BOOL videoMemory, BOOL pageLock, DWORD key);
    // The depth every item of the skin file has (the file's name says it).
    int SkinItemDepth() const;
    // The start picture carries the 8-bit skin's palette, taken whenever the
    // skin is 8-bit, whatever the display.
    BOOL StartPictureTakesPalette() const;
    // Before the display is given up: every sprite releases its surface.
    void DropSpriteSurfaces();
    // Room entry: the room words, the controller's pause, what may be painted.
    void EnterRoom(RoomCode room);
    void PauseController(bool pause);
    bool CanPaint() const;
    void DrawHelpAndQuit();
    int m_bControllerPaused = 0;  // the rooms hold one pause of the controller's messages
};

// The global renderer; null early in start-up and after shutdown.
extern CSongUI* g_pSongUI;
