/*
 * Gets a fuzz program ready to load studio documents: the table of runtime classes ties their code
 * into the program, and the main pool is then reserved for the objects to use.
 */
#include "FuzzStudioClasses.h"

#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mixer/LockedDWordArray.h"
#include "mixer/RealTimeDSP.h"
#include "mixer/RealTimeDSPMaster.h"
#include "mixer/RealTimeDSPPresets.h"
#include "mixer/ScratchController.h"
#include "model/BreakTrack.h"
#include "model/DirectionTrack.h"
#include "model/KorvelEvent.h"
#include "model/MidiDelay.h"
#include "model/MidiEvent.h"
#include "model/MidiFile.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/SessionState.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "model/SongRaw.h"
#include "model/Trk.h"
#include "mixer/VGlobal.h"

bool PrepareStudioPool(unsigned bytes)
{
    LinkStudioClasses();
    g_MainPool.SetQuiet(TRUE);
    // Nothing here guards against a second call, which would reserve again, so a caller keeps the
    // result in a function static and only resets the pool between inputs.
    return g_MainPool.ReserveMemoryPool(bytes) != 0;
}

void LinkStudioClasses()
{
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CDSPEffect),      RUNTIME_CLASS(CDSPPreset),        RUNTIME_CLASS(CLockedDWordArray),
        RUNTIME_CLASS(CRealTimeDSP),    RUNTIME_CLASS(CRealTimeDSPMaster), RUNTIME_CLASS(CRealTimeDSPPresets),
        RUNTIME_CLASS(CScratchController), RUNTIME_CLASS(CBreakTrack),   RUNTIME_CLASS(CDirectionTrack),
        RUNTIME_CLASS(CKorvelEvent),    RUNTIME_CLASS(CMidiDelay),        RUNTIME_CLASS(CMidiEvent),
        RUNTIME_CLASS(CMidiEventList),  RUNTIME_CLASS(CMidiFile),         RUNTIME_CLASS(CMemMidiFile),
        RUNTIME_CLASS(CPerformance),    RUNTIME_CLASS(CPreferences),      RUNTIME_CLASS(CSample),
        RUNTIME_CLASS(CSessionList),    RUNTIME_CLASS(CSessionState),     RUNTIME_CLASS(CSong),
        RUNTIME_CLASS(CSongMarker),     RUNTIME_CLASS(CSongRaw),          RUNTIME_CLASS(CTrack),
        RUNTIME_CLASS(CTrk),
    };
    // The pointer itself is volatile, so the compiler must carry out each store in the loop and
    // cannot drop the table as unused. A newly stored class needs its own entry above.
    static const CRuntimeClass* volatile sink = nullptr;
    for (const CRuntimeClass* c : classes)
        sink = c;
}
