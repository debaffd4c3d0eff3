#pragma once
// Exports the mix as Windows Media audio through the runtime WMVCore.DLL,
// bound at the first export: one of four of its system profiles chosen by
// the quality, the three tags, and the rendered PCM with time stamps.
#include "app/Exporter.h"

struct IWMWriter;
struct IWMProfileManager;
struct IWMProfile;
struct IWMInputMediaProps;
struct IWMHeaderInfo;

class CWindowsMediaExporter : public CExporter {
public:
    CWindowsMediaExporter();
    ~CWindowsMediaExporter() override;

protected:
    int Write() override;

private:
    void OpenWriter(const wchar_t* path);
    void SetInput();
    void WriteSamples();
    void ReleaseAll();

    IWMWriter* m_writer = nullptr;
    IWMProfileManager* m_profileManager = nullptr;
    IWMProfile* m_profile = nullptr;
    IWMInputMediaProps* m_inputProps = nullptr;
};

// 1 when the runtime library loads (it stays loaded); otherwise offers the
// runtime's updater and returns 0.
int CheckWindowsMediaRuntime();
// Sets a text attribute of stream 0; 0 (nothing set) when the text does not
// fit 512 wide characters with its ending zero.
int SetHeaderAttribute(IWMHeaderInfo* header, const wchar_t* name, const char* text);
