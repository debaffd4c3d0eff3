#pragma once
// The audio performance settings saved in .pfm files: a copy of the live
// switches (PerformanceSwitches) plus the recording trim and gain values.
#include "mfc/Object.h"
#include "mixer/VGlobal.h"

class CPerformance : public CObject {
    DECLARE_SERIAL(CPerformance)
public:
    DECLARE_VALLOC_OPERATORS()

    CPerformance() = default;

    // Writes the fields that feed a switch into it (16-bit switches take
    // the low 16 bits, the voice count one byte).
    void ApplyToEngine() const;
    void ReadFromEngine();
    // Copies what this object's version knows of.
    void CopyFrom(const CPerformance& other);
    // The .pfm record, version 7; older versions load field by field.
    void Serialize(CArchive& ar) override;

    WORD m_version = 7;
    int m_fillMin = 8;
    int m_fillNormal = 8;
    int m_fillMax = 12;
    int m_editorFill = 20;
    BYTE m_maxVoices = 48;
    int m_displayFlags[5] = {1, 1, 1, 1, 1};
    int m_pumpWhileDrawing = 0;
    int m_pumpWhileDispatching = 0;
    int m_useMmx = 1;
    int m_highSampleRate = 1;
    int m_useDisplayCardRam = 0;
    int m_lockSprites = 0;
    double m_gainTargetLevel = -55.0;
    double m_silenceThresholdLevel = -95.0;
    double m_silencePreTime = 0.05;
    double m_silencePostTime = 0.25;
    int m_trimSilence = 1;
    int m_adjustGain = 1;
    int m_recordOptions[2] = {0, 0};
    int m_muteExtraTrackAtStart = 0;
    SHORT m_outputType = 0;
    SHORT m_outputDevice = 0;

private:
    void LoadFields(CArchive& ar);
};

extern CPerformance* g_pPerformance;
