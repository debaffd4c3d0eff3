#pragma once
// One open device of the Windows audio mixer: the speakers line and its
// source lines, found by component type, with their mute and volume controls.
#include "mfc/Wnd.h"

#include <mmsystem.h>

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
