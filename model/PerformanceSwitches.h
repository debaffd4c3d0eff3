#pragma once
// The live audio performance settings: module-level switches that the
// synthesizer, the mixer set-up, the song and the renderer read. A
// CPerformance copies them out and back in.
#include "mfc/WinTypes.h"

struct PerformanceSwitches {
    WORD fillMin = 8;        // smallest output fill (first DirectSound fill argument)
    WORD fillNormal = 8;     // normal output fill (second DirectSound fill argument)
    WORD fillMax = 12;       // largest fill; block count of the waveOut and ASIO outputs
    WORD editorFill = 20;    // fill while the Editing Studio pumps audio
    BYTE maxVoices = 48;     // voice count given to MixerOpen
    int displayFlags[5] = {1, 1, 1, 1, 1};  // counters, meters, lights, deck panel, deck change at once
    int pumpWhileDrawing = 0;
    int pumpWhileDispatching = 0;
    int useMmx = 1;
    int highSampleRate = 1;  // 44100 Hz when 1, 22050 Hz when 0
    int lockSprites = 0;
    int muteExtraTrackAtStart = 0;
    WORD outputType = 0;     // MixerType
    WORD outputDevice = 0;
};

extern PerformanceSwitches g_PerformanceSwitches;
