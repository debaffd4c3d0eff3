// InitStudio and its steps: the studio's start-up in a fixed order.
#include "app/StudioStartup.h"

#include <direct.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/AudioOutput.h"
#include "app/MainWnd.h"
#include "app/ScreenSaver.h"
#include "app/Requests.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "app/StudioSettingsLink.h"
#include "app/WindowsKeyLock.h"
#include "common/PathNames.h"
#include "mixer/Synth.h"
#include "mixer/VGlobal.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "model/SampleTables.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "render/BubbleHelp.h"
#include "render/SongUI.h"
#include "rooms/RoomServices.h"
#include "util/ContentCd.h"
#include "util/Files.h"
#include "util/MessageBoxes.h"
#include "util/MixerLine.h"
#include "util/Processes.h"
#include "util/Registry.h"
#include "util/ResStrings.h"
#include "util/USBController.h"
#include "util/WindowHelpers.h"

namespace {

constexpr const char* kIntroProgram = "DJ Tolvane Intro Animation.exe";

// Null text becomes an empty string. Text that is too long is cut to size - 1 characters and still
// ends in a zero.
void CopyText(char* target, size_t size, const char* text)
{
    std::snprintf(target, size, "%s", text ? text : "");
}

// Takes the size from the array's type, so a call cannot pass a wrong one. It does not accept a
// plain pointer target, which needs the overload above.
template <size_t N>
void CopyText(char (&target)[N], const char* text)
{
    CopyText(target, N, text);
}

void MakeFolders(const CString& root, std::initializer_list<const char*> names)
{
    for (const char* name : names) EnsureDirectory(root + name);
}

// Bit 0 of a key's state is its toggle and the high bit means it is held down, so a state of 0x80
// becomes 0x81. The whole old byte is kept for RestoreNumLock.
void SaveNumLockAndTurnItOn()
{
    BYTE keys[256];
    if (!::GetKeyboardState(keys)) return;
    g_nSavedNumLock = keys[VK_NUMLOCK];
    keys[VK_NUMLOCK] |= 1;
    ::SetKeyboardState(keys);
}

// The global objects and the services the song asks the shell for.
void CreateGlobalObjects()
{
    // CreateObject may give null, and the later steps that use the song UI test for it. The other
    // objects come from new.
    g_pSongUI = CSongUI::CreateObject();
    if (g_pSongUI) g_pSongUI->SetMainWnd(g_pMainWnd);
    g_pSong = nullptr;
    g_pPreferences = new CPreferences;
    g_pPerformance = new CPerformance;
    g_pSynth = new CSynth;
    g_pSynth->SetOutputWindow(g_hMainWnd);
    g_SongServices.lockWindowsKey = LockWindowsKey;
    g_SongServices.armWindowsKeyTimer = ArmWindowsKeyTimer;
    InstallTrackFileServices();
    // Runs last, when the objects and the song's services it may connect are in place.
    InstallStudioServices();
}

// A mix named on the command line leads to the remix room even when the control room was asked
// for. Without loaded graphics no room is shown.
void ShowStartRoom(int startInControlRoom)
{
    if (!g_pSongUI || !g_bGraphicsLoaded) return;
    if (startInControlRoom && !g_bDocFromCommandLine)
        g_pSongUI->ShowControlRoom();
    else
        g_pSongUI->ShowRemixRoom();
}

}  // namespace

// Built at the first call and the same object from then on, so an entry replaced before InitStudio
// runs is seen by its steps.
StartupEnvironment& GetStartupEnvironment()
{
    static StartupEnvironment environment;
    return environment;
}

namespace {

DWORD Now()
{
    auto& env = GetStartupEnvironment();
    return env.now ? env.now() : ::timeGetTime();
}

bool RegistryWritable()
{
    auto& env = GetStartupEnvironment();
    return env.registryWritable ? env.registryWritable() != 0 : TestRegistryWrite() != 0;
}

// The renderer reports 0 for success, so the result is compared with 0 and not used as a truth
// value. A missing song UI counts as not ready.
bool DirectDrawReady()
{
    if (!g_pSongUI) return false;
    auto& env = GetStartupEnvironment();
    return (env.initDirectDraw ? env.initDirectDraw() : g_pSongUI->InitDirectDraw(FALSE)) == 0;
}

void SleepFor(DWORD ms)
{
    auto& env = GetStartupEnvironment();
    if (env.sleep)
        env.sleep(ms);
    else
        ::Sleep(ms);
}

}  // namespace

void SetProductStrings()
{
    CopyText(g_szAppCaption, kStudioCaption);
    SetProductKeyName(kStudioCaption);
}

// The handles are stored before the null test, so a refused start still leaves g_hInstance set for
// loading resources.
int SetupModule(HINSTANCE instance, HWND mainWindow, CMainWnd* mainWnd)
{
    g_hInstance = instance;
    g_hMainWnd = mainWindow;
    if (!mainWindow) return 0;
    g_pMainWnd = mainWnd;
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(instance, module, sizeof module);
    const CString folder = GetPathFolder(module);
    char shortFolder[MAX_PATH] = {};
    // The call returns 0 when it fails, for example where no short name can be read; the long
    // folder is used then.
    if (!::GetShortPathNameA(folder, shortFolder, sizeof shortFolder)) CopyText(shortFolder, folder);
    // strncat's limit counts the characters to add without the end mark, hence the extra - 1.
    std::strncat(shortFolder, "\\", sizeof shortFolder - std::strlen(shortFolder) - 1);
    ::SetCurrentDirectoryA(shortFolder);
    return 1;
}

// setlocale with an empty name switches the C run time to the user's locale and returns its name.
// "German_Germany.1252" contains "German" and gives "_deu"; a language that is not in the table,
// or a null result, leaves the suffix empty.
void SetLanguageSuffix()
{
    static const struct {
        const char* language;
        const char* suffix;
    } kLanguages[] = {{"Portuguese", "_ptg"}, {"Spanish", "_esp"}, {"French", "_fra"}, {"German", "_deu"},
                      {"Italian", "_ita"}};
    const char* locale = std::setlocale(LC_ALL, "");
    g_szLanguageSuffix[0] = 0;
    for (const auto& entry : kLanguages)
        if (locale && std::strstr(locale, entry.language)) {
            CopyText(g_szLanguageSuffix, entry.suffix);
            return;
        }
}

// g_pCurrentPool is set only after the reservation succeeds. On failure the user is told, and
// whatever the pool holds is released.
int ReserveMainPool()
{
    if (g_MainPool.ReserveMemoryPool(kMainPoolBytes)) {
        g_pCurrentPool = &g_MainPool;
        return 1;
    }
    MessageBoxById(26);
    g_MainPool.FreeMemoryPool();
    return 0;
}

// The order matters: the start folder is noted first, the content root is derived from it, the
// global objects are made next, and only then are the preferences loaded, since g_pPreferences
// must exist. InitStudio reserves the main pool before calling this.
void InitGlobals()
{
    char folder[MAX_PATH] = {};
    g_nStartDrive = _getdrive();
    ::GetCurrentDirectoryA(sizeof folder, folder);
    std::snprintf(g_szStartFolder, sizeof g_szStartFolder, "%s\\", folder);
    char defaultRoot[MAX_PATH] = {};
    // The default root is the folder above the start folder: "C:\Studio\Program\" gives the path
    // of "C:\Studio".
    StripFileAndLastFolder(g_szStartFolder, defaultRoot, sizeof defaultRoot);
    FindContentCd();
    // Drive and folder are set again after the search for the CD, so the steps below start from
    // the noted place wherever the search left them.
    _chdrive(g_nStartDrive);
    ::SetCurrentDirectoryA(g_szStartFolder);

    CopyText(g_szStartFolder, GetLongPath(g_szStartFolder));
    LoadPreferenceDefaults(GetLongPath(defaultRoot), IsCdInstall() ? GetCdTracksFolder() : CString());
    const CString root = g_PreferenceDefaults.contentRoot;
    // Only a first value: the folder from the loaded preferences replaces it further down.
    CopyText(g_szMixFolder, root + "Mixes\\");
    CopyText(g_szEffectsFolder, root + "Effects\\");
    CopyText(g_szSwevFolder, root + "SWEV Effects\\");
    CopyText(g_szScratchFolder, root + "Scratch\\");
    std::snprintf(g_szPrefsPath, sizeof g_szPrefsPath, "%sdrivers\\Default.prf", g_szStartFolder);
    auto& env = GetStartupEnvironment();
    g_nPhysicalMemoryMB = env.physicalMemoryMB ? env.physicalMemoryMB() : GetPhysicalMemoryMB();

    CreateGlobalObjects();
    // Cleared before any step that can fail, because ShutdownStudio reads the first two to decide
    // what there is to release.
    g_bGraphicsLoaded = g_bHaveSong = g_bTrackSelected = g_bFileDialogOpen = FALSE;
    g_nSongPoolSize = 0x60000;
    g_MessageMask = 0xFFFF;
    MakeFolders(root, {"Mixes\\My Mixes", "Mixes\\Korvel Singles", "Tracks", "Export", "Tracks\\Wav", "Scratch"});

    LoadPreferences();
    // Entry 17 of the preference folders is the mix folder and overrides the default under the
    // content root.
    CopyText(g_szMixFolder, g_pPreferences->m_folders[17]);
    std::snprintf(g_szHelpFilePath, sizeof g_szHelpFilePath, "%sKorvel.hlp", g_szStartFolder);
    CopyText(g_szTempRecordingName, "tmp17q38.wav");
    if (g_pPreferences->m_toggleNumLock) SaveNumLockAndTurnItOn();

    g_nLastRoomCommand = 26;
    g_bRoomsReady = TRUE;
    LoadDefaultScratchSettings();
}

// Each failure shows its own message and returns 0, which ends InitStudio. DirectDrawReady also
// fails on a null song UI, so the calls after it need no test.
int StartGraphics()
{
    CheckDisplayProvider();
    if (!DirectDrawReady()) {
        MessageBoxById(100);
        return 0;
    }
    g_pSongUI->SetStartupDocument(g_szCmdLineMix, g_szLanguageSuffix);
    // Only the low 16 bits of the first result hold the error code, so the rest is masked off.
    // CreateGraphics is not tried if the file did not open.
    if ((g_pSongUI->OpenGraphicsFile() & 0xFFFF) != 0 || g_pSongUI->CreateGraphics() != 0) {
        MessageBoxById(101);
        return 0;
    }
    // Set only once everything above has worked: ShowStartRoom and ShutdownStudio take it as proof
    // that the graphics exist.
    g_bGraphicsLoaded = TRUE;
    CreateRoomScreens();
    return 1;
}

int CheckStartEnvironment()
{
    // Too little memory is only a question: with 14 MB the user may still go on, with 15 MB
    // nothing is asked.
    if (g_nPhysicalMemoryMB < kMinimumMemoryMB && !AskYesNoById(102)) return 0;
    // Half the memory, cut to whole megabytes: 64 gives 32 and 15 gives 7.
    g_nMemoryLimitMB = static_cast<short>(g_nPhysicalMemoryMB * 0.5);
    auto& env = GetStartupEnvironment();
    if (env.programOnCdRom ? env.programOnCdRom() : IsProgramOnCdRom()) {
        StudioMessageBox(g_hMainWnd, LoadResString(99), MB_OK);
        return 0;
    }
    g_bEffectsEnabled = TRUE;
    return 1;
}

int FinishStartup()
{
    // Set before a document is tried, since ShowStartRoom reads it to choose the room. A new mix
    // is made only when no document was opened.
    g_bDocFromCommandLine = FALSE;
    if (OpenCommandLineDocument()) {
        g_bDocFromCommandLine = TRUE;
    } else if (!NewMix(0)) {
        MessageBoxById(107);
        return 0;
    }
    BuildSampleTables();
    return 1;
}

// The steps depend on each other and must keep this order. A return of 0 leaves what was already
// made in place; releasing it is the work of ShutdownStudio and ReleaseInstance. The intro and the
// mixer line are locals and last until this function returns.
int InitStudio(HINSTANCE instance, HWND mainWindow, CMainWnd* mainWnd, int startInControlRoom)
{
    CIntroProcess intro(GetAppFolder() + kIntroProgram, SW_SHOWMAXIMIZED);
    CMixerLine mixerLine;
    RaiseQuietOutput(mixerLine);
    if (!RegistryWritable()) {
        MessageBoxById(872);
        return 0;
    }
    SetProductStrings();
    if (!SetupModule(instance, mainWindow, mainWnd)) return 0;
    RegisterStudioRequests();
    // A second instance hands over and leaves before it touches the screen saver, the pools or the
    // audio output.
    if (g_bSecondInstance) {
        ForwardToFirstInstance();
        return 0;
    }
    TurnScreenSaverOff();
    SetLanguageSuffix();
    if (!ReserveMainPool()) return 0;
    InitGlobals();
    if (!OpenAudioOutput()) return 0;
    SavePerformanceSettings(g_szPerformancePath, g_pPerformance);

    const DWORD graphicsStart = Now();
    if (!StartGraphics()) return 0;
    if (!g_bStartHidden) ::ShowWindow(g_hMainWnd, SW_SHOW);
    g_pBubbleHelp = new CBubbleHelp;
    // Unsigned subtraction stays right when the millisecond counter wraps to 0 between the two
    // readings.
    const DWORD elapsed = Now() - graphicsStart;
    // Keeps the splash up for at least 2500 ms: graphics that took 900 ms add a wait of 1600, and
    // 3000 ms add none.
    if (elapsed < kSplashMinimumMs) SleepFor(kSplashMinimumMs - elapsed);

    g_USBController.Open(g_hMainWnd);
    if (!CheckStartEnvironment()) return 0;
    // The result goes into the flag and not into a return, so the steps below run in either case.
    g_bRoomsReady = FinishStartup();
    const CString root = g_PreferenceDefaults.contentRoot;
    for (const char* name : {"Export", "Tracks"})
        if (!DirectoryExists(root + name)) ::CreateDirectoryA(root + name, nullptr);
    if (g_pSongUI) g_pSongUI->EraseSplash();
    ShowStartRoom(startInControlRoom);
    return 1;
}
