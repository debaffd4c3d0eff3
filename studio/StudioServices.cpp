/*
 * Points hooks of the lower layers at studio functions, so that calls travel upward through stored
 * pointers. ConnectStudioServices does the wiring, and the small functions above it adapt the
 * studio's own calls to the signatures the hooks take. Outside Windows just the scratch and
 * offline effect parts are wired, and RefillAudioWhileDrawing does nothing.
 */
#include "studio/StudioServices.h"

#include "fxoffline/DSPRenderer.h"
#include "fxoffline/TrackEffectRendering.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/PerformanceSwitches.h"
#include "model/Preferences.h"
#include "model/SongServices.h"
#include "model/TrkMessages.h"
#ifdef _WIN32
#include "render/GraphicDD.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#endif

namespace {

void SetScratchVolume(int volume)
{
    // The cast narrows to 16 bits, so the volume must fit a SHORT: 40000 would arrive as -25536.
    g_ScratchController.SetScratchVolume(static_cast<SHORT>(volume));
}

}  // namespace

#ifdef _WIN32
void ShowTrackMessageBox(UINT, const std::string& text)
{
    MessageBoxText(text.c_str());
}

std::string StudioTableText(UINT id)
{
    return LoadResString(id).GetString();
}
#endif

void RefillAudioWhileDrawing()
{
#ifdef _WIN32
    if (g_PerformanceSwitches.pumpWhileDrawing && g_pSynth)
        g_pSynth->Pump();
#endif
}

void ConnectStudioServices()
{
    g_pfnSetScratchVolume = SetScratchVolume;
    g_pfnLoadDefaultScratchSamples = LoadDefaultScratchSamples;
    InstallDSPRenderer();
    InstallTrackEffectRendering();
#ifdef _WIN32
    CGraphicDD::s_pfnRefillAudio = RefillAudioWhileDrawing;
    SetTrackTextSource(StudioTableText);
    SetTrackMessageHook(ShowTrackMessageBox);
    g_SongServices.openSaveTracksProgress = OpenSaveTracksDialog;
#endif
}
