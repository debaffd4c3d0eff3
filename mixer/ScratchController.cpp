// The scratch controller: construction, settings, tempo, volume, the
// .scratch file and the events it records into a performance.
#include "mixer/ScratchController.h"

#include <algorithm>

#include "mfc/Archive.h"
#include "model/KorvelEvent.h"
#include "model/SessionList.h"

IMPLEMENT_SERIAL(CScratchController, CObject, 9)

int (*g_pfnLoadDefaultScratchSamples)() = nullptr;

CScratchController::CScratchController()
{
    SetFactoryDefaults();
}

CScratchController::~CScratchController()
{
    ReleaseBuffers();
}

void CScratchController::SetFactoryDefaults()
{
    // Must come before the settings are reset: killing the voices uses the base track they were
    // started on.
    ReleaseBuffers();
    m_settings.SetFactoryDefaults();
    for (DeckState& deck : m_decks)
        deck = DeckState();
    m_loudest = m_lastStart = m_lastPosition = m_lastPitch = 0;
    m_cut = 0;
}

void CScratchController::SetScratchVolume(SHORT volume)
{
    m_settings.scratchVolume = std::clamp<SHORT>(volume, 0, 127);
}

void CScratchController::Serialize(CArchive& ar)
{
    m_settings.Serialize(ar);
}

SHORT CScratchController::SetTempo(float bpm)
{
    if (bpm == m_tempo)
        return 0;
    const SHORT result = AllocateBuffers(bpm);
    // Runs after the allocation because the new buffers are silent. If that failed, the loads find
    // the controller not ready and do nothing.
    if (g_pfnLoadDefaultScratchSamples)
        g_pfnLoadDefaultScratchSamples();
    return result;
}

void CScratchController::BeginEventRecording(CSessionList* list, DWORD time)
{
    // A null list simply ends recording. Otherwise the current settings go in first, all at the
    // given time, ahead of any gesture.
    m_recording = list;
    if (!list)
        return;
    for (int id = 0; id <= 8; ++id)
        list->AddTail(new CKorvelEvent(time, SessionEventType::ScratchSetting, WORD(id), m_settings.EventWord(id)));
}

void CScratchController::EndEventRecording()
{
    m_recording = nullptr;
}

void CScratchController::Record(WORD type, int deck, DWORD time, WORD word, double value)
{
    // Gestures call this unconditionally; without a list nothing is created. Otherwise the list
    // receives the new event, and nothing here deletes it.
    if (!m_recording)
        return;
    CKorvelEvent* event = new CKorvelEvent(time, type, WORD(deck), word);
    event->SetValue(value);
    m_recording->AddTail(event);
}
