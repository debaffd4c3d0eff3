#pragma once
// Exports the mix as RealAudio G2 through the build engine rmbe3260.dll,
// imported at load time: RealAudio output only, the clip's tags, a target
// audience by the quality, and the rendered PCM with time stamps.
#include "app/Exporter.h"

#include "sdk/rmbe/RmbeInterfaces.h"

class CRealAudioExporter : public CExporter {
public:
    CRealAudioExporter();
    ~CRealAudioExporter() override;

protected:
    int Begin() override;
    int Write() override;

private:
    HRESULT FindAudioPin();
    HRESULT SetUpClip();
    HRESULT DeclareInput();
    HRESULT AllocPreferredBuffer();
    HRESULT EncodeNextBuffer(rmbe::IMediaSample* sample);
    HRESULT AddGeneratedByProperty();
    HRESULT SetPropertyText(rmbe::IPropertySet* properties, const char* name, const char* text);

    rmbe::IEngine* m_engine = nullptr;
    rmbe::IPin* m_audioPin = nullptr;
    rmbe::IClipProperties* m_clipProperties = nullptr;
    rmbe::ITargetSettings* m_targetSettings = nullptr;
};

// Hands the engine the folder of its components (Drivers\RealG2\ in the
// program folder) under the four names it looks for.
void SetEngineSearchPath();
// The block SetEngineSearchPath passes: zeroed 2,048 bytes holding
// "name=folder" entries, each ended by a zero, then an empty entry.
void BuildEngineSearchPath(const char* folder, char (&block)[2048]);
