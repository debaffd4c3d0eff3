#pragma once
// One SWEV preset: the master values of the effect path (FX send gain and
// dry/wet mix, in the inherited parameters 0 and 1), the routing, the on/off
// state and five effect slots. Stored on disk as a .rfx file.
#include "mixer/RealTimeDSP.h"

enum { kRfxMasterVersion = 2 };

class CRealTimeDSPMaster : public CRealTimeDSP {
    DECLARE_SERIAL(CRealTimeDSPMaster)
public:
    CRealTimeDSPMaster();
    ~CRealTimeDSPMaster() override;

    void ResetAll();
    void SetDefaults();
    void EffectsOn();
    void EffectsOff();
    void PushOnOff() const;
    void PushGains() const;
    void SetGeometry(short geometry);
    void PushGeometry() const;
    void ApplyToMixer();
    void SetTempo(float bpm);
    // The master's and every slot's parameters back at their loaded values.
    void ReturnToLoadedValues();
    void RefreshTempo();
    void OnXY(WORD x, WORD y);
    void ApplyXYAtTempo(WORD x, WORD y);
    void OnControllerXY(int position, int buttons);
    LONG LoadIntoMixer(short preset);

    void Serialize(CArchive& ar) override;
    LONG ReadBufferNeeds(CArchive& ar);

    // False after a load that ended early (the file was cut short); such a
    // preset holds only what came before the cut.
    bool LoadedWhole() const { return m_loadedWhole; }

    short m_geometry = 0;
    int m_xyEnabled = 0;
    int m_on = 0;
    CRealTimeDSP m_slots[kFxSlotCount];
    float m_masterTempo = 120.0f;

private:
    void SetMasterNames();
    void LoadBody(CArchive& ar);
    bool m_loadedWhole = true;
};

// Reads a .rfx file into a preset. 1 when the whole file was read; 0 when it
// is missing, cannot be opened, is cut short or cannot be read.
int LoadRfxFile(LPCTSTR path, CRealTimeDSPMaster* master);
// Writes a preset as a .rfx file. The file is written under a temporary
// name and moved over the old one only when complete. 1 on success.
int SaveRfxFile(LPCTSTR path, CRealTimeDSPMaster* master);
