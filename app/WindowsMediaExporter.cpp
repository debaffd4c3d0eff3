// The Windows Media exporter. Every runtime call is checked; a failure
// inside the sample loop, the flush or the end of writing is shown to the
// user, any failure releases the runtime's objects and fails the export.
#include "app/WindowsMediaExporter.h"

#include "app/HResultCheck.h"
#include "app/MainWindow.h"
#include "common/PathNames.h"
#include "sdk/wmvcore/WmvIdentifiers.h"
#include "util/MessageBoxes.h"
#include "util/Processes.h"

#include <wmsdkidl.h>

#include <cstring>

namespace {

using namespace wmv;

constexpr IID kIidProfileManager2 = {0x7A924E51, 0x73C1, 0x494D, {0x80, 0x19, 0x23, 0xD3, 0x7E, 0xD9, 0xB8, 0x9A}};
constexpr IID kIidHeaderInfo = {0x96406BDA, 0x2B2B, 0x11D3, {0xB3, 0x6B, 0x00, 0xC0, 0x4F, 0x61, 0x08, 0xFF}};
constexpr int kRuntimeMissingMessage = 2100;
constexpr int kBlocksPerBuffer = 128;
constexpr int kWideChars = 1024;
constexpr int kAttributeChars = 512;

using CreateProfileManagerFn = HRESULT(WINAPI*)(IWMProfileManager**);
using CreateWriterFn = HRESULT(WINAPI*)(IWMWriter**);

// Must be set before RuntimeEntry is used; Write sees to that by calling CheckWindowsMediaRuntime
// first.
HMODULE g_hRuntime = nullptr;

// Clearing the pointer lets ReleaseAll run twice, from Write and from the destructor, and lets
// OpenWriter tell by null what it has to create.
template <class T>
void ReleaseInto(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

template <class Fn>
Fn RuntimeEntry(const char* name) {
    return (Fn)(void (*)())::GetProcAddress(g_hRuntime, name);
}

// An entry point's result, failing when the runtime lacks the entry.
HRESULT CreateProfileManager(IWMProfileManager** out) {
    const auto create = RuntimeEntry<CreateProfileManagerFn>("WMCreateProfileManager");
    return create ? create(out) : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}

HRESULT CreateWriter(IWMWriter** out) {
    const auto create = RuntimeEntry<CreateWriterFn>("WMCreateWriterPriv");
    return create ? create(out) : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}

// 16-bit stereo PCM at 44,100 Hz.
WAVEFORMATEX InputFormat() {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    // 44,100 frames of 4 bytes each.
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

}  // namespace

int CheckWindowsMediaRuntime() {
    // A failed load leaves the handle null, so the next export tries again and finds a runtime
    // installed in the meantime.
    if (!g_hRuntime) g_hRuntime = ::LoadLibraryA("WMVCore.DLL");
    if (g_hRuntime) return 1;
    // WinExec does not wait for the updater to finish, so this export fails even when the user
    // agrees.
    if (AskYesNoById(kRuntimeMissingMessage)) {
        MessageBoxText("Please wait until you get the 'setup has completed' message, then try your export again.");
        const CString updater = "\"" + PathFolder(GetProgramFolder()) + "\\System Updates\\WMFADist.exe\"";
        ::WinExec(updater, SW_SHOW);
    }
    return 0;
}

int SetHeaderAttribute(IWMHeaderInfo* header, const wchar_t* name, const char* text) {
    wchar_t wide[kAttributeChars];
    // The length -1 makes the count include the ending zero: "Abc" gives 4 characters, stored as 8
    // bytes. A text that is too long gives 0.
    const int chars = ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kAttributeChars);
    if (chars <= 0) return 0;
    header->SetAttribute(0, name, WMT_TYPE_STRING, (const BYTE*)wide, (WORD)(2 * chars));
    return 1;
}

CWindowsMediaExporter::CWindowsMediaExporter() {
    SetProgressTextId(660);
    SetQuality(0);
}

CWindowsMediaExporter::~CWindowsMediaExporter() { ReleaseAll(); }

void CWindowsMediaExporter::ReleaseAll() {
    ReleaseInto(m_inputProps);
    ReleaseInto(m_profile);
    ReleaseInto(m_writer);
    ReleaseInto(m_profileManager);
}

// Creates what is still null and reuses the rest. Each failed check leaves by a MsgException, with
// the objects made so far kept in the members for ReleaseAll.
void CWindowsMediaExporter::OpenWriter(const wchar_t* path) {
    if (!m_profileManager) {
        CheckHResult(CreateProfileManager(&m_profileManager), "Could not create profile manager");
        IWMProfileManager2* manager7 = nullptr;
        CheckHResult(m_profileManager->QueryInterface(kIidProfileManager2, (void**)&manager7),
                     "Could not get profile manager version 7 interface");
        manager7->SetSystemProfileVersion(WMT_VER_7_0);
        manager7->Release();
    }
    const int quality = GetQuality();
    // A quality outside 0 to 3 takes the first profile: 3 picks the last one, 4 or -1 the first.
    const GUID& profile = kSystemProfiles[quality >= 0 && quality < 4 ? quality : 0];
    ReleaseInto(m_profile);
    CheckHResult(m_profileManager->LoadProfileByID(profile, &m_profile), "Could not load audio profile");
    if (!m_writer) {
        CheckHResult(CreateWriter(&m_writer), "Could not create writer");
        // The profile decides which inputs the writer has, so it must be set before they are
        // counted below.
        CheckHResult(m_writer->SetProfile(m_profile), "Could not set audio profile");
    }
    CheckHResult(m_writer->SetOutputFilename(path), "Could not set output file on IWMWriter");
    if (m_inputProps) return;
    DWORD inputs = 0;
    CheckHResult(m_writer->GetInputCount(&inputs), "Could not get input count from IWMWriter");
    // SetInput and WriteSamples use input 0 alone, so a profile with another number of inputs
    // cannot be served.
    if (inputs != 1) CheckHResult(E_UNEXPECTED, "Input stream count <> 1");
    CheckHResult(m_writer->GetInputProps(0, &m_inputProps), "Could not get input media properties");
    GUID type = {};
    CheckHResult(m_inputProps->GetType(&type), "Could not get input properties type");
    if (!IsEqualGUID(type, kAudioType)) {
        // Properties left in the member would make the next call return early and skip this type
        // check.
        ReleaseInto(m_inputProps);
        CheckHResult(E_UNEXPECTED, "Error: profile contains unrecognized media type.");
    }
}

// Needs the writer and input properties from OpenWriter, and must come before BeginWriting, after
// which the header and input format can no longer be set.
void CWindowsMediaExporter::SetInput() {
    IWMHeaderInfo* header = nullptr;
    CheckHResult(m_writer->QueryInterface(kIidHeaderInfo, (void**)&header), "Could not QueryInterface for IWMHeaderInfo");
    SetHeaderAttribute(header, L"Author", GetAuthor());
    SetHeaderAttribute(header, L"Title", GetTitle());
    SetHeaderAttribute(header, L"Copyright", GetCopyright());
    header->Release();

    WAVEFORMATEX format = InputFormat();
    WM_MEDIA_TYPE type = {};
    type.majortype = kAudioType;
    type.subtype = kPcmSubtype;
    type.bFixedSizeSamples = TRUE;
    type.bTemporalCompression = FALSE;
    // One sample is a stereo frame: two channels of 2 bytes.
    type.lSampleSize = 4;
    type.formattype = kWaveFormatType;
    type.pUnk = nullptr;
    type.cbFormat = 18;
    type.pbFormat = (BYTE*)&format;
    CheckHResult(m_inputProps->SetMediaType(&type), "Could not set audio properties media type");
    // SetMediaType changes only the properties object; the writer takes the new format with this
    // call.
    CheckHResult(m_writer->SetInputProps(0, m_inputProps), "Couldn't reconfigure input format");
}

void CWindowsMediaExporter::WriteSamples() {
    // Each buffer is stamped with its start, which is the elapsed time after the buffer before it;
    // the first starts at 0.
    QWORD sampleTime = 0;
    while (IsRendering()) {
        RenderBlock();
        INSSBuffer* sample = nullptr;
        CheckHResult(m_writer->AllocateSample(GetBufferBytes(), &sample), "Could not allocate audio sample Buffer");
        try {
            BYTE* memory = nullptr;
            DWORD length = 0;
            CheckHResult(sample->GetBufferAndLength(&memory, &length), "Could not get audio sample Buffer length");
            // The copy below uses this length for both buffers, so it must equal the rendered byte
            // count exactly.
            if (length != GetBufferBytes()) CheckHResult(E_UNEXPECTED, "Error in Transfer Buffer size");
            std::memcpy(memory, GetBuffer(), length);
            CheckHResult(m_writer->WriteSample(0, sampleTime, 0, sample), "Error writing sample");
        } catch (const MsgException&) {
            // ReleaseAll does not know this sample, so it is released here before the failure goes
            // on to Write.
            sample->Release();
            throw;
        }
        sample->Release();
        // Stamps count units of 100 ns, 10,000 to the millisecond: 500 ms gives 5,000,000. The
        // cast comes first so that the product is worked out in 64 bits; 32 bits would overflow
        // after 429,496 ms, about seven minutes.
        sampleTime = (QWORD)GetElapsedMs() * 10000;
    }
    // A file the runtime could not finish is no export.
    CheckHResult(m_writer->Flush(), "Flush on IWMWriter failed");
    CheckHResult(m_writer->EndWriting(), "EndWriting on IWMWriter failed");
}

int CWindowsMediaExporter::Write() {
    if (!CheckWindowsMediaRuntime()) return 0;
    // Keeps CoUninitialize paired with a CoInitialize that succeeded.
    bool comStarted = false;
    try {
        CheckHResult(::CoInitialize(nullptr), "CoInitialize failed");
        comStarted = true;
        wchar_t path[kWideChars];
        // Gives 0 when the path with its ending zero does not fit 1,024 wide characters.
        if (!::MultiByteToWideChar(CP_ACP, 0, GetTargetPath(), -1, path, kWideChars))
            CheckHResultF(E_UNEXPECTED, "Internal error %lu", ::GetLastError());
        OpenWriter(path);
        SetInput();
        if (!AllocBuffer(GetBlockBytes() * kBlocksPerBuffer)) CheckHResult(E_OUTOFMEMORY, "Could not allocate render buffer");
        CheckHResult(m_writer->BeginWriting(), "BeginWriting on IWMWriter failed");
        // The inner catch shows the message and throws again, so that failures while writing share
        // the outer clean-up with those of the set-up.
        try {
            WriteSamples();
        } catch (const MsgException& failure) {
            StudioMessageBox(g_hMainWnd, failure.GetMessage(), MB_OK);
            throw;
        }
    } catch (const MsgException&) {
        // The objects must be released while COM is still running, so this comes before
        // CoUninitialize, here as on success.
        ReleaseAll();
        if (comStarted) ::CoUninitialize();
        return 0;
    }
    ReleaseAll();
    ::CoUninitialize();
    return 1;
}
