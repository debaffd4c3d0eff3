/*
 * Manages the real-time effect slots and the one memory pool their buffers come from. Loading a
 * pack or reloading the slots first adds up the buffer needs stated in the files, renews the pool
 * at that size and then loads every slot again, because renewing frees what the presets held.
 * Files that fail are cleared from their slots and reported together. The rest builds and destroys
 * the presets and lets the user pick the effects folder that pack entries are relative to.
 */
#include "app/EffectPresets.h"

#include <cstdio>
#include <cstring>

#include "app/FileDialogs.h"
#include "app/ShellDocuments.h"
#include "app/StudioGlobals.h"
#include "app/WaitCursor.h"
#include "common/FileExtension.h"
#include "common/PathNames.h"
#include "mfc/BoxSeam.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/EffectChainState.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/PreferencesDefaults.h"
#include "model/Song.h"
#include "render/SongUI.h"
#include "util/DontShowAgain.h"
#include "util/Files.h"
#include "util/FolderPicker.h"
#include "util/MessageBoxes.h"
#include "util/Registry.h"
#include "util/ResStrings.h"
#include "util/USBController.h"

int g_bSwevFolderPrompt = 1;

namespace {

constexpr int kPackLineChars = 259;

// The pool the presets' buffers come from, re-reserved at bytes. Every
// mixer preset lets go of its state first and the running block is waited
// out, so no block reads the memory being freed.
void RenewEffectPool(DWORD bytes)
{
    for (short preset = 0; preset < kDSPPresetSlots; ++preset) MixerInitPresetLocked(preset);
    FxWaitForBlockEnd();
    // FxPoolRenew gets no size argument, so the size is passed through the global and the previous
    // value is put back afterwards.
    const DWORD standard = g_SWEVPoolSize;
    g_SWEVPoolSize = bytes;
    FxPoolRenew(&g_SWEVPool);
    g_SWEVPoolSize = standard;
}

// Loads every slot's file; the ones that fail are cleared and listed.
void LoadSlots(const CString (&paths)[kDSPPresetSlots], int count, CString& failures)
{
    for (int slot = 0; slot < count; ++slot) {
        if (LoadEffectIntoSlot(paths[slot], slot, 1)) continue;
        if (g_pDSPPresets) g_pDSPPresets->ClearSlot(slot);
        failures += "\t" + paths[slot] + "\n";
    }
}

void ReportFailures(const CString& failures)
{
    if (failures.IsEmpty()) return;
    CString text;
    text.Format(LoadResString(681).GetString(), failures.GetString());
    g_USBController.SuspendMessaging(1);
    ShowMessageBox(g_hMainWnd, text, g_szAppCaption, MB_ICONINFORMATION);
    g_USBController.SuspendMessaging(0);
}

void Repaint()
{
    if (g_hMainWnd) ::UpdateWindow(g_hMainWnd);
}

}  // namespace

bool ReadPackLines(const char* packPath, CStringArray& lines)
{
    lines.RemoveAll();
    FILE* pack = std::fopen(packPath, "rt");
    if (!pack) return false;
    char line[kPackLineChars + 1];
    // A line's position is its slot, so a blank line is kept as an empty entry. A line of exactly
    // 259 characters fills the buffer before its newline is read, and the skipping loop then
    // removes just that newline.
    for (int slot = 0; slot < kDSPPresetSlots && std::fgets(line, sizeof line, pack); ++slot) {
        const size_t length = std::strlen(line);
        if (length && line[length - 1] == '\n') {
            line[length - 1] = 0;
        } else {
            // A line longer than a path: its tail is skipped, never read as the next slot's file.
            int c = 0;
            while ((c = std::fgetc(pack)) != EOF && c != '\n') {}
        }
        lines.Add(line);
    }
    std::fclose(pack);
    return true;
}

void CreateDSPPresets(int enable)
{
    // The old presets go first, since destroying them frees the same pool that the new ones use.
    if (g_pDSPPresets) DestroyDSPPresets();
    g_pDSPPresets = new CRealTimeDSPPresets;
    // With effects off, or with 45 MB or less, the presets are still created but the pool size is
    // 0.
    const int locked = enable && g_nPhysicalMemoryMB > 45 ? 1 : 0;
    g_pDSPPresets->AllocateRecording(locked);
    g_nEffectPoolSize = locked ? kStandardEffectPoolBytes : 0;
    g_SWEVPoolSize = g_nEffectPoolSize;
    g_pEffectPool = &g_SWEVPool;
    g_SWEVPool.SetQuiet(1);
    // When the slots do not load and the effects folder is missing, the flag lets
    // OfferEffectsFolderChoice ask the user later.
    if (!g_pDSPPresets->ReloadSlots() && !IsExistingFolder(g_szSwevFolder)) g_bOfferSwevFolder = 1;
    g_pDSPPresets->SelectPreset(0);
}

void DestroyDSPPresets()
{
    if (g_pDSPPresets) g_pDSPPresets->UnloadAll();
    delete g_pDSPPresets;
    g_pDSPPresets = nullptr;
    // The effects are unloaded before the wait and the pool is freed only after it, so a block
    // still being mixed does not read freed memory.
    FxWaitForBlockEnd();
    g_SWEVPool.FreeMemoryPool();
}

int LoadEffectFile(const char* path, CRealTimeDSPMaster* master)
{
    if (!master || !FileExistsOnDrive(path)) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
    WaitCursor wait;
    CArchive ar(&file, CArchive::load, 4096);
    // Both reading and closing can throw. The exception must be deleted by whoever catches it, and
    // Abort closes the archive without throwing again.
    try {
        master->Serialize(ar);
        ar.Close();
        return 1;
    } catch (CException* error) {
        error->Delete();
        ar.Abort();
        return 0;
    }
}

int ReadEffectBufferNeeds(const char* path)
{
    if (!FileExistsOnDrive(path)) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
    // A scratch master reads the figures, so no loaded preset is touched; an unreadable file
    // counts as 0 bytes.
    CRealTimeDSPMaster scratch;
    CArchive ar(&file, CArchive::load, 4096);
    try {
        const LONG bytes = scratch.ReadBufferNeeds(ar);
        ar.Close();
        return bytes > 0 ? bytes : 0;
    } catch (CException* error) {
        error->Delete();
        ar.Abort();
        return 0;
    }
}

int SumPresetBufferNeeds()
{
    int bytes = 0;
    for (int slot = 0; slot < kDSPPresetSlots && g_pDSPPresets; ++slot)
        bytes += ReadEffectBufferNeeds(g_pDSPPresets->GetSlotPath(slot));
    return bytes;
}

int SumPackBufferNeeds(const char* packPath)
{
    CStringArray lines;
    if (!ReadPackLines(packPath, lines)) return 0;
    int bytes = 0;
    for (int i = 0; i < lines.GetSize(); ++i) bytes += ReadEffectBufferNeeds(CString(g_szSwevFolder) + lines[i]);
    return bytes;
}

int LoadEffectIntoSlot(const char* path, int slot, int quiet)
{
    // Success also selects the slot in the song UI, so after LoadSlots the last slot that loaded
    // is the selected one.
    if (g_pDSPPresets && g_pDSPPresets->ReplacePreset(slot, path)) {
        if (g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(slot));
        if (g_pSong) g_pSong->m_useSlotPresets = 0;
        return 1;
    }
    if (!quiet) MessageBoxById(439);
    return 0;
}

void LoadEffectsPack(const char* packPath, int)
{
    CStringArray lines;
    if (!g_pDSPPresets) return;
    if (!ReadPackLines(packPath, lines)) {
        CString text;
        text.Format(LoadResString(679).GetString(), GetPathFileName(packPath).GetString());
        MessageBoxText(text);
        Repaint();
        return;
    }
    // The pack's files, then the files of the slots it leaves as they were:
    // all of them are loaded again into the new pool, and it holds all their needs.
    CString paths[kDSPPresetSlots];
    int bytes = 0;
    for (int slot = 0; slot < kDSPPresetSlots; ++slot) {
        // A pack of 3 lines replaces slots 0 to 2, and the later slots keep their paths. All paths
        // are copied before any loading, which changes or clears slots.
        paths[slot] = slot < lines.GetSize() ? CString(g_szSwevFolder) + lines[slot] : g_pDSPPresets->GetSlotPath(slot);
        bytes += ReadEffectBufferNeeds(paths[slot]);
    }
    RenewEffectPool(static_cast<DWORD>(bytes));
    CString failures;
    LoadSlots(paths, kDSPPresetSlots, failures);
    ReportFailures(failures);
    Repaint();
}

void ReloadRealTimeEffects(int index)
{
    if (!g_pDSPPresets) return;
    CString paths[kDSPPresetSlots];
    for (int slot = 0; slot < kDSPPresetSlots; ++slot) paths[slot] = g_pDSPPresets->GetSlotPath(slot);
    RenewEffectPool(static_cast<DWORD>(SumPresetBufferNeeds()));
    CString failures;
    LoadSlots(paths, kDSPPresetSlots, failures);
    ReportFailures(failures);
    Repaint();
    // Loading moved the selection from slot to slot, so the wanted one is selected last.
    if (g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(index));
}

void OpenRealTimeEffectFile(const char* path, int index)
{
    Repaint();
    if (HasExtension(path, "rfx")) {
        // The new path is set in its slot first so that the reload counts its buffer needs in the
        // pool size.
        if (g_pDSPPresets) g_pDSPPresets->SetSlotPath(path, index);
        ReloadRealTimeEffects(index);
    } else if (HasExtension(path, "pfx")) {
        LoadEffectsPack(path);
    }
}

int EnsureEffectsFolder(int ask)
{
    if (IsExistingFolder(g_szSwevFolder)) return 1;
    g_USBController.SuspendMessaging(1);
    int result = 0;
    // With ask zero the question is skipped and the picker opens at once. g_szSwevFolder changes
    // only when a folder is chosen; an empty result or a lone backslash counts as no choice.
    if (!ask ||
        ShowMessageBox(g_hMainWnd, LoadResString(686), g_szAppCaption, MB_ICONQUESTION | MB_YESNO) == IDYES) {
        const CString folder = BrowseForFolder(g_hMainWnd, g_PreferenceDefaults.contentRoot, 685);
        if (!folder.IsEmpty() && folder != "\\") {
            std::snprintf(g_szSwevFolder, sizeof g_szSwevFolder, "%s", folder.GetString());
            result = 1;
        }
    }
    g_USBController.SuspendMessaging(0);
    return result;
}

void OfferEffectsFolderChoice()
{
    // Tested left to right: no box appears unless the flag is up, and the picker opens only after
    // DontShowAgainBox returns non-zero. EnsureEffectsFolder gets 0 because this box has already
    // asked.
    if (!g_bOfferSwevFolder || !DontShowAgainBox(688, &g_bSwevFolderPrompt) || !EnsureEffectsFolder(0)) return;
    WriteProductRegistryString("SWEV Prompt", "Directory", g_szSwevFolder);
    if (!g_pDSPPresets) return;
    g_pDSPPresets->ReloadSlots();
    if (g_pSongUI) g_pSongUI->SelectFxPreset(static_cast<short>(g_pDSPPresets->GetCurrentIndex()));
    if (IsExistingFolder(g_szSwevFolder)) g_bOfferSwevFolder = 0;
}


int BrowseEffectFile(CString& path, int packsOnly)
{
    if (!EnsureEffectsFolder(1)) return 0;
    return BrowseFromFolder(path, g_szSwevFolder, LoadResString(packsOnly ? 687 : 677));
}

int BrowseOverdubEffect(CString& path)
{
    return BrowseFromFolder(path, g_szSwevFolder, "Overdub Effects (*.rfx)|*.rfx||");
}
