#pragma once
// One open device of the Windows audio mixer: the speakers line and its
// source lines, found by component type, with their mute and volume controls.
#include "mfc/Wnd.h"

#include <mmsystem.h>

// The audio-mixer functions the class calls. Tests put a stand-in sound
// card here with SetMixerApi; null restores the system's functions.
struct MixerApi {
    UINT(WINAPI* getNumDevs)();
    MMRESULT(WINAPI* open)(LPHMIXER mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
    MMRESULT(WINAPI* close)(HMIXER mixer);
    MMRESULT(WINAPI* getLineInfo)(HMIXEROBJ mixer, LPMIXERLINEA line, DWORD flags);
    MMRESULT(WINAPI* getLineControls)(HMIXEROBJ mixer, LPMIXERLINECONTROLSA controls, DWORD flags);
    MMRESULT(WINAPI* getControlDetails)(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags);
    MMRESULT(WINAPI* setControlDetails)(HMIXEROBJ mixer, LPMIXERCONTROLDETAILS details, DWORD flags);
};
void SetMixerApi(const MixerApi* api);

class CMixerLine : public CWnd {
public:
    CMixerLine();
    explicit CMixerLine(UINT deviceId);
    ~CMixerLine() override;

    int UnmuteSpeakers();
    int UnmuteSource(DWORD componentType);
    void SetSpeakersVolume(WORD value);
    // 0..65535; 0 when the line has no volume control.
    int GetSpeakersVolume();
    // 1 when the line and its volume were found; *out untouched otherwise.
    int GetSourceVolume(DWORD componentType, int* out);
    int SetSourceVolume(DWORD componentType, int* value);

    UINT m_deviceCount = 0;
    HMIXER m_hMixer = nullptr;

private:
    void OpenDevice(UINT deviceId);
    // The speakers line, or its source line of componentType (0 = the speakers line).
    bool FindLine(DWORD sourceType, MIXERLINEA* line);
    bool FindControl(const MIXERLINEA& line, DWORD controlType, MIXERCONTROLA* control);
    bool ReadControl(DWORD sourceType, DWORD controlType, DWORD* value);
    bool WriteControl(DWORD sourceType, DWORD controlType, DWORD value);
};

// Start-up: unmutes the speakers and the wave output and raises either
// volume to 49125 when it is 13100 or less.
void RaiseQuietOutput(CMixerLine& mixer);

// The speakers volume of mixer device 0 as a percentage.
short GetSpeakersVolumePercent();
