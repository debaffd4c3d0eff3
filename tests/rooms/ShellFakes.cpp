#include "tests/rooms/ShellFakes.h"

#include <algorithm>

#include "app/EffectSettingsFiles.h"
#include "app/ShellDocuments.h"
#include "app/TrackPreview.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "app/StudioSettingsLink.h"
#include "rooms/RoomServices.h"
#include "rooms/ShellServices.h"
#include "tests/util/Fakes.h"

namespace roomtest {

ShellFakes& Shell()
{
    static ShellFakes fakes;
    return fakes;
}

void ResetShellFakes() { Shell() = ShellFakes(); }

bool ShellFakes::Called(const std::string& name) const
{
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

}  // namespace roomtest

// The box recorder resets the shell's fakes through the utilities' name.
namespace fakes {
void Reset() { roomtest::ResetShellFakes(); }
}  // namespace fakes

namespace {

void Note(const char* call) { roomtest::Shell().calls.push_back(call); }

}  // namespace

void StopTrackPreview() { Note("StopTrackPreview"); }

// The shell's commands and globals.
int g_nMixDrive = 0;
BOOL g_bOfferSwevFolder = FALSE;

int PromptSaveChanges(int)
{
    Note("PromptSaveChanges");
    auto& answers = roomtest::Shell().promptAnswers;
    if (answers.empty()) return IDNO;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int LoadTrackCommand(int)
{
    Note("LoadTrackCommand");
    return roomtest::Shell().loadTrackResult;
}

int LoadScratchSettings(const char* path)
{
    roomtest::Shell().scratchSettingsLoaded.push_back(path ? path : "");
    return 1;
}

int LoadMixFile(const char*) { return 1; }
// The mix commands of the Remixing Studio and the Control Room.
int OpenMix()
{
    Note("OpenMix");
    return roomtest::Shell().openMixResult;
}

int SaveMix()
{
    Note("SaveMix");
    return 1;
}

int SaveMixAs(int)
{
    Note("SaveMixAs");
    return 1;
}
void ShowOptions() { Note("ShowOptions"); }
void InstallStudioServices() { Note("InstallStudioServices"); }

int ExportMix()
{
    Note("ExportMix");
    return 1;
}

int CheckDefaultTrackDirectory(int)
{
    Note("CheckDefaultTrackDirectory");
    auto& answers = roomtest::Shell().folderCheckAnswers;
    if (answers.empty()) return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

char g_szCdFallbackFolders[4][MAX_PATH] = {};
// The track preview and the FX Studio's effect files. The shell keeps them
// with its scratch-settings commands, which the rooms' tests record instead,
// so they are stood in for here: the boxes answer from the test, and the
// files are read and written as the shell does, straight through the archive.
int StartTrackPreview(CTrk* track, float tempo)
{
    Note("StartTrackPreview");
    roomtest::Shell().previews.push_back({track, tempo});
    return 1;
}

namespace {

int AnswerEffectBox(const char* call, CString& path)
{
    Note(call);
    auto& answers = roomtest::Shell().effectFileAnswers;
    if (answers.empty()) return 0;
    path = answers.front().c_str();
    answers.pop_front();
    return path.IsEmpty() ? 0 : 1;
}

int Stream(const char* path, CObject& object, bool store)
{
    CFile file;
    if (!file.Open(path, store ? CFile::modeCreate | CFile::modeWrite : CFile::modeRead)) return 0;
    CArchive ar(&file, store ? CArchive::store : CArchive::load);
    try {
        object.Serialize(ar);
        ar.Close();
        return 1;
    } catch (CException* error) {
        error->Delete();
        ar.Abort();
        return 0;
    }
}

CString FileTitle(const char* path)
{
    CString name(path);
    const int slash = name.ReverseFind('\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

}  // namespace

int BrowseFxOrMfxFile(CString& path) { return AnswerEffectBox("BrowseFxOrMfxFile", path); }
int BrowseFxFileToSave(CString& path) { return AnswerEffectBox("BrowseFxFileToSave", path); }
int BrowseMfxFileToSave(CString& path) { return AnswerEffectBox("BrowseMfxFileToSave", path); }
int LoadFxFile(const char* path, CDSPEffect* effect) { return effect && Stream(path, *effect, false); }
int LoadMfxFile(const char* path, CDSPPreset* chain) { return chain && Stream(path, *chain, false); }

int SaveFxFile(const char* path, CDSPEffect* effect)
{
    if (!effect) return 0;
    effect->m_name = FileTitle(path);
    return Stream(path, *effect, true);
}

int SaveMfxFile(const char* path, CDSPPreset* chain)
{
    if (!chain) return 0;
    chain->m_name = FileTitle(path);
    return Stream(path, *chain, true);
}
