#include "mixer/ScratchController.h"

CScratchController g_ScratchController;

void CScratchController::SetFactoryDefaults()
{
    for (int d = 0; d < kDecks; ++d) {
        m_speed[d] = 0.0;
        m_scratching[d] = 0;
    }
}

void CScratchController::Release(int deck, DWORD)
{
    m_scratching[deck & 1] = 0;
    m_speed[deck & 1] = 0.0;
}

void CScratchController::BeginEventRecording(CSessionList* list, DWORD tick)
{
    m_recordingList = list;
    m_recordingStart = tick;
}

void CScratchController::EndEventRecording()
{
    m_recordingList = nullptr;
}
