/*
 * Moves the audio performance settings between a CPerformance, the live g_PerformanceSwitches and
 * an archive record. ApplyToEngine and ReadFromEngine share one field list, so a pair added there
 * travels both ways. The gain, silence, trim, recording and display-card fields have no switch and
 * pass only through CopyFrom and Serialize. A load leaves the live switches alone until
 * ApplyToEngine is called, and it sets m_version to the record's version, which CopyFrom then goes
 * by.
 */
#include "model/Performance.h"

#include "mfc/Archive.h"
#include "model/PerformanceSwitches.h"

#include <type_traits>

IMPLEMENT_SERIAL(CPerformance, CObject, 9)

PerformanceSwitches g_PerformanceSwitches;
CPerformance* g_pPerformance = nullptr;

namespace {

// One list of the fields that feed a switch, walked in either direction.
template <class Settings, class Switches, class Move>
void ExchangeSwitches(Settings& p, Switches& s, Move move) {
    move(p.m_fillMin, s.fillMin);
    move(p.m_fillNormal, s.fillNormal);
    move(p.m_fillMax, s.fillMax);
    move(p.m_editorFill, s.editorFill);
    move(p.m_maxVoices, s.maxVoices);
    for (int i = 0; i < 5; ++i) move(p.m_displayFlags[i], s.displayFlags[i]);
    move(p.m_pumpWhileDrawing, s.pumpWhileDrawing);
    move(p.m_pumpWhileDispatching, s.pumpWhileDispatching);
    move(p.m_useMmx, s.useMmx);
    move(p.m_highSampleRate, s.highSampleRate);
    move(p.m_lockSprites, s.lockSprites);
    move(p.m_muteExtraTrackAtStart, s.muteExtraTrackAtStart);
    move(p.m_outputType, s.outputType);
    move(p.m_outputDevice, s.outputDevice);
}

}  // namespace

void CPerformance::ApplyToEngine() const {
    // A switch narrower than its field takes the low bits.
    ExchangeSwitches(*this, g_PerformanceSwitches, [](const auto& field, auto& sw) {
        // For example, an m_fillMin of 65544 reaches the WORD fillMin as 8, since 65544 - 65536 =
        // 8.
        sw = static_cast<std::remove_reference_t<decltype(sw)>>(field);
    });
}

void CPerformance::ReadFromEngine() {
    ExchangeSwitches(*this, g_PerformanceSwitches, [](auto& field, const auto& sw) {
        // A WORD above 32767 turns negative in a SHORT field: an outputDevice of 65535 reads back
        // as -1.
        field = static_cast<std::remove_reference_t<decltype(field)>>(sw);
    });
}

// The version tests look at this object's own m_version, which is not copied. An object loaded
// from a version 3 record takes the sprite fields from other but keeps its own silence times.
void CPerformance::CopyFrom(const CPerformance& other) {
    m_fillMin = other.m_fillMin;
    m_fillNormal = other.m_fillNormal;
    m_fillMax = other.m_fillMax;
    m_editorFill = other.m_editorFill;
    m_maxVoices = other.m_maxVoices;
    for (int i = 0; i < 5; ++i) m_displayFlags[i] = other.m_displayFlags[i];
    m_pumpWhileDrawing = other.m_pumpWhileDrawing;
    m_pumpWhileDispatching = other.m_pumpWhileDispatching;
    m_useMmx = other.m_useMmx;
    m_highSampleRate = other.m_highSampleRate;
    m_gainTargetLevel = other.m_gainTargetLevel;
    m_silenceThresholdLevel = other.m_silenceThresholdLevel;
    if (m_version > 1) m_muteExtraTrackAtStart = other.m_muteExtraTrackAtStart;
    if (m_version > 2) {
        m_useDisplayCardRam = other.m_useDisplayCardRam;
        m_lockSprites = other.m_lockSprites;
    }
    if (m_version > 3) {
        m_silencePreTime = other.m_silencePreTime;
        m_silencePostTime = other.m_silencePostTime;
        m_trimSilence = other.m_trimSilence;
        m_adjustGain = other.m_adjustGain;
        m_recordOptions[0] = other.m_recordOptions[0];
        m_recordOptions[1] = other.m_recordOptions[1];
    }
    if (m_version > 5) {
        m_outputType = other.m_outputType;
        m_outputDevice = other.m_outputDevice;
    }
}

void CPerformance::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // LoadFields must read in this same order, with each later addition behind a version test,
        // or records already written stop loading.
        m_version = 7;
        ar << m_version << m_fillMin << m_fillNormal << m_fillMax << m_maxVoices;
        for (int flag : m_displayFlags) ar << flag;
        ar << m_pumpWhileDrawing << m_pumpWhileDispatching << m_useMmx << m_highSampleRate;
        ar << m_gainTargetLevel << m_silenceThresholdLevel;
        ar << m_muteExtraTrackAtStart << m_useDisplayCardRam << m_lockSprites;
        ar << m_silencePreTime << m_silencePostTime << m_trimSilence << m_adjustGain << m_recordOptions[0]
           << m_recordOptions[1];
        ar << m_editorFill << m_outputType << m_outputDevice;
        return;
    }
    // Read into a copy: a cut-short record leaves these settings as they were.
    CPerformance in(*this);
    in.LoadFields(ar);
    *this = in;
}

void CPerformance::LoadFields(CArchive& ar) {
    // The version comes first because it decides which fields follow. A field the record lacks
    // keeps the value it had before the load.
    ar >> m_version >> m_fillMin >> m_fillNormal >> m_fillMax >> m_maxVoices;
    for (int& flag : m_displayFlags) ar >> flag;
    ar >> m_pumpWhileDrawing >> m_pumpWhileDispatching >> m_useMmx >> m_highSampleRate;
    ar >> m_gainTargetLevel >> m_silenceThresholdLevel;
    if (m_version >= 2) ar >> m_muteExtraTrackAtStart;
    if (m_version >= 3) {
        // The value must still be read above, or the fields after it would shift.
        m_muteExtraTrackAtStart = 0;  // later versions drop the value read
        ar >> m_useDisplayCardRam >> m_lockSprites;
    }
    // Version 4 has the output pair straight after m_lockSprites; versions 5 and 6 have no pair,
    // so the earlier values stay.
    if (m_version == 4) ar >> m_outputType >> m_outputDevice;
    if (m_version >= 5)
        ar >> m_silencePreTime >> m_silencePostTime >> m_trimSilence >> m_adjustGain >> m_recordOptions[0] >>
            m_recordOptions[1];
    if (m_version >= 6) ar >> m_editorFill;
    if (m_version >= 7) ar >> m_outputType >> m_outputDevice;
}
