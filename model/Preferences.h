#pragma once
// The user's preferences and the .prf file; a mix file carries an older,
// shorter form of the same record (version 6).
#include "mfc/Object.h"
#include "mfc/String.h"
#include "mixer/VGlobal.h"

class CPreferences : public CObject {
    DECLARE_SERIAL(CPreferences)
public:
    DECLARE_VALLOC_OPERATORS()
    enum { kFolderCount = 19, kTurntableFolders = 16, kSampleFolders = 8, kExtraFolders = 5 };

    CPreferences() { SetDefaults(); }

    void SetDefaults();
    // A negative count is 0; the ticks follow at 480 per beat.
    void SetEndDelayBeats(int beats);
    // Every field but the version, userLoopMixes and scratchVolume.
    void CopyFrom(const CPreferences& other);
    void RestoreLoopMixes() { m_loopMixes = m_userLoopMixes; }
    // Hands the three playback switches to the song and the renderer.
    void ApplyPlaybackOptions() const;
    // The .prf record, version 16; versions 2-15 load field by field and a
    // version below 2 is a bad schema.
    void Serialize(CArchive& ar) override;
    // The version-6 record inside a mix file (store only).
    void SerializeV6(CArchive& ar);

    int m_endDelayTicks = 0;
    int m_endDelayBeats = 0;
    WORD m_version = 16;
    WORD m_fadeOutAtEnd = 0;
    WORD m_cutSamplesOnStop = 0;
    WORD m_waitForDownbeat = 0;
    CString m_folders[kFolderCount];
    char m_folderDrives[kFolderCount] = {};
    WORD m_saveTracksWithMix = 0;
    WORD m_reservedWord = 0xFFFF;
    int m_showTrackNames = 1;
    int m_reservedInt1 = 0;
    int m_autoPanning = 0;
    int m_reservedInt2 = 0;
    int m_showTips = 1;
    BYTE m_folderPans[kFolderCount] = {};
    CString m_performanceFile;
    CString m_soundEditor;
    CString m_volumeControl;
    CString m_cdPlayer;
    int m_loopMixes = 0;
    int m_enableRealTimeEffects = 1;
    int m_soundCpuPriority = 1;
    int m_realTimePitchChanges = 0;
    int m_tempoChangesWavePitch = 0;
    int m_spritesInVideoMemory = 0;
    int m_userLoopMixes = 0;
    int m_classicStyle = 0;
    int m_toggleNumLock = 1;
    CString m_samplesFolder;
    CString m_scratchSettingsFile;
    CString m_leftScratchSample;
    CString m_rightScratchSample;
    int m_reservedInt3 = 0;
    int m_reservedInt4 = 0;
    int m_reservedCount = 8;
    CString m_sampleFolders[kSampleFolders];
    CString m_extraFolders[kExtraFolders];
    CString m_realTimeEffectsFile;
    SHORT m_scratchVolume = 95;

private:
    void SerializeHead(CArchive& ar);  // steps 1-6 of the store, shared by both records
    void RestoreEmptyDefaults();
};

extern CPreferences* g_pPreferences;

// The playback switches ApplyPlaybackOptions sets.
extern int g_bRealTimePitchChanges;
extern int g_bTempoChangesWavePitch;

// Receives the scratch volume after every load and store of the preferences
// (the scratch controller's setter; start-up connects it). It gets 0..127.
extern void (*g_pfnSetScratchVolume)(int volume);

#ifdef _WIN32
// g_pPreferences' samples folder; when it is not an existing folder it is
// rebuilt under the content root, created and stored back (and returned
// even when the creation failed). IsExistingFolder is util/Files.h's.
CString GetSamplesFolder();
#endif
