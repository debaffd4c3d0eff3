#pragma once
// One SWEV effect slot as the user edits and stores it: the effect it runs,
// six parameters with names, ranges and XY-pad assignment, and the
// processor state, allocated ahead of time from the SWEV pool so that the
// mixer never allocates while it plays.
#include "mfc/Archive.h"
#include "mfc/Arrays.h"
#include "mfc/Object.h"
#include "mixer/EffectChain.h"
#include "mixer/RealTimeDSPPool.h"

class CVGlobal;

// XY assignment of a parameter.
enum { kXYNone = 0, kXYFollowX = 1, kXYFollowY = 2 };
// Parameter flag: the value follows the tempo (one sixteenth in seconds).
enum { kParamFollowsTempo = 8 };

class CRealTimeDSP : public CObject {
    DECLARE_SERIAL(CRealTimeDSP)
public:
    CRealTimeDSP();
    ~CRealTimeDSP() override;
    CRealTimeDSP(const CRealTimeDSP&) = delete;
    CRealTimeDSP& operator=(const CRealTimeDSP&) = delete;

    void Reset();
    void SetType(short type);
    short GetType() const { return m_type; }
    void SetupParameters();
    void UpdateRanges();
    void SetMapping(short index, short mapping, float minimum, float maximum);
    void SetValue(short index, float value);
    float GetValue(short index) const;
    void SetTempo(float bpm);
    void ApplyXY(WORD x, WORD y);
    // The parameters back at the values the slot was last loaded with or
    // stored with (unchanged when neither happened since its parameters were
    // last set up afresh): what the XY pad moved since is undone.
    void ReturnToLoadedValues();
    float MapXY(short index, WORD x, WORD y) const;
    void PushToMixer(short slot) const;

    int AllocateBuffers();
    void ClearBuffers();
    void* GetStateObject() const;
    void HandToMixer(short preset, short slot) const;
    LONG GetPoolBytes() const;
    LONG BytesNeeded() const;

    void Serialize(CArchive& ar) override;
    // Reads one slot record into this slot without allocating state and
    // returns the pool bytes its type needs.
    LONG ReadBytesNeeded(CArchive& ar);

    // Fields in their declared order.
    WORD m_screenWidth = 0;
    WORD m_screenHeight = 0;
    float m_range[kFxParamCount] = {};
    float m_tempo = 120.0f;
    float m_sixteenth = 0.125f;
    CVGlobal* m_pPool = nullptr;
    void* m_pFilterState = nullptr;
    void* m_pFlangeState = nullptr;
    void* m_pReverbState = nullptr;
    void* m_pDelayState = nullptr;
    int m_channels = 2;
    int m_sampleRate = 44100;
    float m_delayMax = 0.75f;
    float m_flangeMax = 0.1f;
    float m_reverbMax = 0.1f;
    CStringArray m_typeNames;
    CStringArray m_paramNames;
    float m_value[kFxParamCount] = {};
    short m_mapping[kFxParamCount] = {};
    float m_min[kFxParamCount] = {};
    float m_max[kFxParamCount] = {};
    short m_flags[kFxParamCount] = {};
    short m_controllerId[kFxParamCount] = {};
    short m_type = 0;
    int m_buffersReady = 0;
    // The parameter values of the last record loaded, if one was.
    float m_loadedValue[kFxParamCount] = {};
    bool m_hasLoadedValues = false;

protected:
    // The current parameter values become the ones to return to, or there
    // are none to return to any more.
    void KeepAsLoadedValues();
    void ForgetLoadedValues();
    // The stored fields of a slot record (shared by loading and sizing).
    void LoadRecord(CArchive& ar);
    void StoreRecord(CArchive& ar) const;
};

// Pixel size of the primary display (the XY pad reports screen pixels).
void GetFxScreenSize(WORD& width, WORD& height);
