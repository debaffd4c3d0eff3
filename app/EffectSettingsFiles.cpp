/*
 * Moves scratch settings, single effects and effect chains between disk and memory, with the
 * dialogs that pick their files. The loads and saves funnel into ReadObject and StoreObject, which
 * run the object's own Serialize and show message boxes on failure. The public functions turn the
 * outcome into 1 or 0. Scratch files act on the shared g_ScratchController, while effects and
 * chains are passed in by the caller.
 */
#include "app/EffectSettingsFiles.h"

#include "app/FileDialogs.h"
#include "app/ShellDocuments.h"
#include "app/StoreBeside.h"
#include "app/StudioGlobals.h"
#include "app/WaitCursor.h"
#include "common/PathNames.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mixer/ScratchController.h"
#include "model/Song.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

namespace {

// Reads object from path; 1 when read, 0 when it could not be opened
// (cannotOpen shown when not 0), badFile shown when damaged.
int ReadObject(const char* path, CObject& object, UINT cannotOpen, UINT badFile)
{
    // Declared before the archive, so the archive, which works on the file, is destroyed first.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        if (cannotOpen) MessageBoxById(cannotOpen);
        return 0;
    }
    WaitCursor wait;
    CArchive ar(&file, CArchive::load, 4096);
    try {
        // Reads straight into the caller's object: a failure halfway can leave it partly changed,
        // which is why LoadScratchSettings falls back to the factory defaults.
        object.Serialize(ar);
        ar.Close();
        return 1;
    } catch (CException* error) {
        error->Delete();
        ar.Abort();
        MessageBoxById(badFile);
        // Nonzero but still a failure, so callers must compare with 1 rather than test for truth.
        return -1;
    }
}

// Stores object at path; cannotOpen shown when it cannot be created.
int StoreObject(const char* path, CObject& object, UINT cannotOpen)
{
    StoreResult result;
    {
        // The inner scope ends the wait cursor before a message box can appear.
        WaitCursor wait;
        result = StoreBeside(path, [&object](CArchive& ar) { object.Serialize(ar); });
    }
    if (result.outcome == StoreOutcome::CannotOpen) MessageBoxById(cannotOpen);
    if (result.outcome == StoreOutcome::WriteFailed) MessageBoxById(result.failureText);
    return result.Stored() ? 1 : 0;
}

CString BaseName(const char* path)
{
    char name[260] = {};
    GetFileBaseName(path, name, sizeof name);
    return name;
}

int RunScratchDialog(bool save, CString& chosen)
{
    FileDialogRequest request;
    request.save = save;
    request.filter = "Scratch settings (*.scratch)|*.scratch||";
    request.initialName = CString(g_szScratchFolder) + "MyScratch.scratch";
    request.flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    FileDialogChoice choice;
    if (!RunFileDialog(request, choice)) return 0;
    chosen = choice.path;
    return 1;
}

}  // namespace

int LoadScratchSettings(const char* path)
{
    // Both failures, not opened (0) and damaged (-1), become 0 here and lead to the defaults.
    const int read = ReadObject(path, g_ScratchController, 1025, 1024) == 1 ? 1 : 0;
    if (!read) g_ScratchController.SetFactoryDefaults();
    // Buffers that cannot be made are reported by the controller itself.
    g_ScratchController.AllocateBuffers(g_bHaveSong && g_pSong ? g_pSong->GetTempo() : 120.0f);
    LoadDefaultScratchSamples();
    return read;
}

int SaveScratchSettings(const char* path) { return StoreObject(path, g_ScratchController, 1025); }

int OpenScratchSettings()
{
    CString path;
    return RunScratchDialog(false, path) ? LoadScratchSettings(path) : 0;
}

int SaveScratchSettingsAs()
{
    CString path;
    return RunScratchDialog(true, path) ? SaveScratchSettings(path) : 0;
}

int BrowseFxOrMfxFile(CString& path) { return BrowseFromFolder(path, g_szEffectsFolder, LoadResString(2069)); }

int BrowseFxFileToSave(CString& path)
{
    return BrowseFromFolder(path, g_szEffectsFolder, LoadResString(2070), true, "fx");
}

int BrowseMfxFileToSave(CString& path)
{
    return BrowseFromFolder(path, g_szEffectsFolder, LoadResString(2071), true, "mfx");
}

int SaveFxFile(const char* path, CDSPEffect* effect)
{
    if (!effect) return 0;
    // Set before the store, so the object already carries the new name when it is serialized; it
    // keeps that name even if the store fails.
    effect->m_name = BaseName(path);
    return StoreObject(path, *effect, 599);
}

int SaveMfxFile(const char* path, CDSPPreset* chain)
{
    if (!chain) return 0;
    chain->m_name = BaseName(path);
    return StoreObject(path, *chain, 602);
}

int LoadFxFile(const char* path, CDSPEffect* effect)
{
    // A missing file returns 0 without a message; 601 appears only for one that exists but cannot
    // be opened.
    if (!effect || !FileExistsOnDrive(path)) return 0;
    return ReadObject(path, *effect, 601, 600) == 1 ? 1 : 0;
}

int LoadMfxFile(const char* path, CDSPPreset* chain)
{
    if (!chain || !FileExistsOnDrive(path)) return 0;
    // The 0 keeps a failed open silent, while a damaged chain still shows 603.
    return ReadObject(path, *chain, 0, 603) == 1 ? 1 : 0;
}
