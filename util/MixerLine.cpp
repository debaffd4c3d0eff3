/*
 * Reads and sets volume and mute controls through the Windows mixer API, called by way of a
 * replaceable table of function pointers. A CMixerLine opens its device on construction and closes
 * it on destruction. Each read or write finds the line, then the control on it, then transfers one
 * value; nothing found is kept between calls, and a failed lookup ends the operation before a
 * value is transferred. The table should stay the same for an object's whole life, because the
 * handle is opened and closed through whichever table is current.
 */
#include "util/MixerLine.h"

#include "util/LevelMath.h"

#include <vector>

namespace {

// On the 0..65535 volume scale these two are about 20% and 75%.
const DWORD kQuietVolume = 13100;
const DWORD kRaisedVolume = 49125;

const MixerApi kSystemMixer = {
    ::mixerGetNumDevs,      ::mixerOpen,          ::mixerClose,           ::mixerGetLineInfoA,
    ::mixerGetLineControlsA, ::mixerGetControlDetailsA, ::mixerSetControlDetails,
};
const MixerApi* g_mixer = &kSystemMixer;

}  // namespace

void SetMixerApi(const MixerApi* api) { g_mixer = api ? api : &kSystemMixer; }

CMixerLine::CMixerLine() { OpenDevice(0); }

CMixerLine::CMixerLine(UINT deviceId) { OpenDevice(deviceId); }

CMixerLine::~CMixerLine() {
    if (m_hMixer) g_mixer->close(m_hMixer);
}

void CMixerLine::OpenDevice(UINT deviceId) {
    m_deviceCount = g_mixer->getNumDevs();
    // A failed open leaves the handle null, which FindLine tests for and the destructor skips.
    if (g_mixer->open(&m_hMixer, deviceId, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) m_hMixer = nullptr;
}

bool CMixerLine::FindLine(DWORD sourceType, MIXERLINEA* line) {
    // Without an open device every operation fails.
    if (!m_hMixer) return false;
    MIXERLINEA speakers = {};
    speakers.cbStruct = sizeof(speakers);
    speakers.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (g_mixer->getLineInfo((HMIXEROBJ)m_hMixer, &speakers, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
        return false;
    // Source component types start at 0x1000, so 0 is free to mean the speakers line itself.
    if (sourceType == 0) {
        *line = speakers;
        return true;
    }
    for (DWORD i = 0; i < speakers.cConnections; ++i) {
        MIXERLINEA source = {};
        source.cbStruct = sizeof(source);
        source.dwDestination = speakers.dwDestination;
        source.dwSource = i;
        // A source that cannot be queried is passed over so that later ones are still tried. When
        // two sources share a type, the first one wins.
        if (g_mixer->getLineInfo((HMIXEROBJ)m_hMixer, &source, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR)
            continue;
        if (source.dwComponentType == sourceType) {
            *line = source;
            return true;
        }
    }
    return false;
}

bool CMixerLine::FindControl(const MIXERLINEA& line, DWORD controlType, MIXERCONTROLA* control) {
    if (line.cControls == 0) return false;
    std::vector<MIXERCONTROLA> controls(line.cControls);
    MIXERLINECONTROLSA query = {};
    query.cbStruct = sizeof(query);
    query.dwLineID = line.dwLineID;
    // The array needs room for exactly this many entries, because the query for all controls fills
    // one for each control of the line.
    query.cControls = line.cControls;
    query.cbmxctrl = sizeof(MIXERCONTROLA);
    query.pamxctrl = controls.data();
    if (g_mixer->getLineControls((HMIXEROBJ)m_hMixer, &query, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR)
        return false;
    for (const MIXERCONTROLA& c : controls) {
        if (c.dwControlType == controlType) {
            *control = c;
            return true;
        }
    }
    return false;
}

namespace {

// One channel, one 4-byte value.
struct ControlValue {
    MIXERCONTROLDETAILS_UNSIGNED value = {};
    MIXERCONTROLDETAILS details = {};

    // details.paDetails points at this object's own value, so a copy would still point into the
    // original.
    ControlValue(const ControlValue&) = delete;
    explicit ControlValue(DWORD controlId) {
        details.cbStruct = sizeof(details);
        details.dwControlID = controlId;
        // Windows takes a single channel as a uniform setting, so a written value applies to all
        // channels of the line.
        details.cChannels = 1;
        details.cbDetails = sizeof(value);
        details.paDetails = &value;
    }
};

}  // namespace

bool CMixerLine::ReadControl(DWORD sourceType, DWORD controlType, DWORD* value) {
    MIXERLINEA line;
    MIXERCONTROLA control;
    if (!FindLine(sourceType, &line) || !FindControl(line, controlType, &control)) return false;
    ControlValue current(control.dwControlID);
    if (g_mixer->getControlDetails((HMIXEROBJ)m_hMixer, &current.details, MIXER_GETCONTROLDETAILSF_VALUE) !=
        MMSYSERR_NOERROR)
        return false;
    *value = current.value.dwValue;
    return true;
}

bool CMixerLine::WriteControl(DWORD sourceType, DWORD controlType, DWORD value) {
    MIXERLINEA line;
    MIXERCONTROLA control;
    if (!FindLine(sourceType, &line) || !FindControl(line, controlType, &control)) return false;
    ControlValue next(control.dwControlID);
    // The outcome of this read does not matter: the value is replaced next, and the set call alone
    // decides the result.
    g_mixer->getControlDetails((HMIXEROBJ)m_hMixer, &next.details, MIXER_GETCONTROLDETAILSF_VALUE);
    next.value.dwValue = value;
    return g_mixer->setControlDetails((HMIXEROBJ)m_hMixer, &next.details, MIXER_SETCONTROLDETAILSF_VALUE) ==
           MMSYSERR_NOERROR;
}

int CMixerLine::UnmuteSpeakers() { return WriteControl(0, MIXERCONTROL_CONTROLTYPE_MUTE, 0) ? 1 : 0; }

int CMixerLine::UnmuteSource(DWORD componentType) {
    return WriteControl(componentType, MIXERCONTROL_CONTROLTYPE_MUTE, 0) ? 1 : 0;
}

void CMixerLine::SetSpeakersVolume(WORD value) { WriteControl(0, MIXERCONTROL_CONTROLTYPE_VOLUME, value); }

int CMixerLine::GetSpeakersVolume() {
    DWORD value = 0;
    // A failed read gives 0, just like a volume that really is 0. GetSourceVolume tells the two
    // apart by its return value.
    return ReadControl(0, MIXERCONTROL_CONTROLTYPE_VOLUME, &value) ? (int)value : 0;
}

int CMixerLine::GetSourceVolume(DWORD componentType, int* out) {
    DWORD value = 0;
    if (!ReadControl(componentType, MIXERCONTROL_CONTROLTYPE_VOLUME, &value)) return 0;
    // A null out is allowed and turns the call into a test for a readable volume control.
    if (out) *out = (int)value;
    return 1;
}

int CMixerLine::SetSourceVolume(DWORD componentType, int* value) {
    if (!value) return 0;
    return WriteControl(componentType, MIXERCONTROL_CONTROLTYPE_VOLUME, (DWORD)*value) ? 1 : 0;
}

void RaiseQuietOutput(CMixerLine& mixer) {
    mixer.UnmuteSpeakers();
    mixer.UnmuteSource(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
    // The limit is inclusive: 13100 is raised to 49125, 13101 stays. A failed read counts as 0 and
    // also leads to the write, which does nothing if the control cannot be found.
    if ((DWORD)mixer.GetSpeakersVolume() <= kQuietVolume) mixer.SetSpeakersVolume((WORD)kRaisedVolume);
    int wave = 0;
    // Here a failed read skips the raise, since success is reported separately from the volume.
    if (mixer.GetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &wave) && (DWORD)wave <= kQuietVolume) {
        int raised = (int)kRaisedVolume;
        mixer.SetSourceVolume(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, &raised);
    }
}

short GetSpeakersVolumePercent() {
    CMixerLine mixer(0);
    return SpeakerVolumeToPercent((DWORD)mixer.GetSpeakersVolume());
}
