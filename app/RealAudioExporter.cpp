// The RealAudio exporter. No messages: every failing step ends the sequence
// and the export fails.
#include "app/RealAudioExporter.h"

#include "app/MainWindow.h"
#include "util/Processes.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace rmbe;

constexpr char kAudioType[] = "audio/x-pn-realaudio";
constexpr const char* kOffTypes[] = {"video/x-pn-realvideo", "application/x-pn-realevent", "application/x-pn-imagemap"};
constexpr const char* kSearchNames[] = {"DT_Plugins", "DT_Codecs", "DT_EncSDK", "DT_Common"};
constexpr int kHighestAudience = 5;

// Clearing the pointer makes a second release harmless, so the destructor can run after Write has
// already released the pin.
template <class T>
void ReleaseInto(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Asks object for iid into out; the result of the query.
template <class T>
HRESULT Ask(IUnknown* object, const IID& iid, T** out) {
    *out = nullptr;
    return object->QueryInterface(iid, (void**)out);
}

}  // namespace

void BuildEngineSearchPath(const char* folder, char (&block)[2048]) {
    std::memset(block, 0, sizeof block);
    size_t at = 0;
    for (const char* name : kSearchNames) {
        // Room for this entry, its zero and the closing empty entry.
        const int written = std::snprintf(block + at, sizeof block - at - 1, "%s=%s", name, folder);
        // snprintf returns the full length even when it had to cut the text. An entry that does
        // not fit is wiped whole, leaving the earlier ones and a proper empty entry at the end.
        if (written < 0 || at + written + 2 > sizeof block) {
            std::memset(block + at, 0, sizeof block - at);
            return;
        }
        at += written + 1;
    }
}

void SetEngineSearchPath() {
    char block[2048];
    BuildEngineSearchPath(GetProgramFolder() + "\\Drivers\\RealG2\\", block);
    SetDLLAccessPath(block);
}

CRealAudioExporter::CRealAudioExporter() {
    SetProgressTextId(461);
    SetQuality(0);
    // Done at construction, so the path is in place before Begin creates the engine.
    SetEngineSearchPath();
}

CRealAudioExporter::~CRealAudioExporter() {
    ReleaseInto(m_engine);
    ReleaseInto(m_clipProperties);
    ReleaseInto(m_targetSettings);
    ReleaseInto(m_audioPin);
}

// Walks the engine's pins and keeps the first whose output type is kAudioType, with a reference of
// its own. The walk continues to the end of the list even after a match, and a failure anywhere in
// it discards the pin and gives E_NOINTERFACE.
HRESULT CRealAudioExporter::FindAudioPin() {
    IUnknown* unknown = nullptr;
    HRESULT result = m_engine->GetPinEnumerator(&unknown);
    if (result < 0) return result;
    IPinEnumerator* pins = static_cast<IPinEnumerator*>(unknown);
    IUnknown* pin = nullptr;
    HRESULT step = pins->First(&pin);
    // The end of the list has its own code, kNoMorePins, so it is tested apart from failure.
    while (result >= 0 && step >= 0 && step != kNoMorePins) {
        IPin* asked = nullptr;
        result = Ask(pin, kIidPin, &asked);
        // The queried interface holds its own reference, so the enumerated one can go at once;
        // this also clears pin before Next fills it.
        ReleaseInto(pin);
        if (result >= 0) {
            char type[256] = "";
            result = asked->GetOutputType(type, sizeof type);
            if (result >= 0 && std::strcmp(type, kAudioType) == 0 && !m_audioPin) {
                m_audioPin = asked;
                // This reference belongs to the member; the one from the query is released below
                // for matching and other pins alike.
                m_audioPin->AddRef();
            }
            asked->Release();
        }
        step = pins->Next(&pin);
    }
    // When a query or type read fails, Next has still been called before the loop ends, so a
    // fetched pin may be left here.
    ReleaseInto(pin);
    pins->Release();
    if (!m_audioPin || result < 0 || step < 0) {
        ReleaseInto(m_audioPin);
        result = E_NOINTERFACE;
    }
    return result;
}

HRESULT CRealAudioExporter::SetUpClip() {
    HRESULT result = m_engine->EnableOutputType(kAudioType, TRUE);
    for (const char* type : kOffTypes)
        if (result >= 0) result = m_engine->EnableOutputType(type, FALSE);
    if (result >= 0) result = m_engine->SetSetting9(0);
    if (result >= 0) result = m_engine->SetSetting11(0);
    IUnknown* unknown = nullptr;
    if (result >= 0) result = m_engine->GetClipProperties(&unknown);
    if (result < 0) return result;
    // The member keeps this reference until the destructor releases it.
    m_clipProperties = static_cast<IClipProperties*>(unknown);
    IClipProperties* clip = m_clipProperties;
    // Building the array makes all nine calls, in the order written, before any result is looked
    // at. The first failure in that order is the one returned.
    const HRESULT steps[] = {clip->SetTitle(GetTitle()), clip->SetAuthor(GetAuthor()), clip->SetCopyright(GetCopyright()),
                             clip->SetSwitch24(1),      clip->SetSwitch22(1),        clip->SetSwitch20(0),
                             clip->SetSwitch6(0),       clip->SetSwitch4(1),         clip->SetOutputFileName(GetTargetPath())};
    for (HRESULT step : steps)
        if (step < 0) return step;
    return S_OK;
}

// Creates the engine, then finds the pin, sets up the clip and chooses the audience, each step
// running only if those before it succeeded. What was obtained before a failure stays in the
// members for the destructor to release.
int CRealAudioExporter::Begin() {
    HRESULT result = RMACreateRMBuildEngine(&m_engine);
    if (result < 0) return 0;
    result = FindAudioPin();
    if (result >= 0) result = SetUpClip();
    IUnknown* settings = nullptr;
    if (result >= 0) result = m_engine->GetSettingsObject(&settings);
    if (result >= 0) {
        result = Ask(settings, kIidTargetSettings, &m_targetSettings);
        // The settings object was needed only for the query and is released whether or not that
        // succeeded.
        settings->Release();
    }
    if (result >= 0) {
        result = m_targetSettings->SetSetting9(3);
        const int quality = GetQuality();
        const HRESULT removed = m_targetSettings->RemoveAllAudiences();
        // The chosen audience replaces those removed just above. Qualities 0 to 5 are passed on as
        // they are; others, such as -1 or 6, become 0.
        const HRESULT added = m_targetSettings->AddAudience(quality >= 0 && quality <= kHighestAudience ? quality : 0);
        // A failure of either audience call is taken over only if nothing went wrong earlier, with
        // the removal reported first.
        if (result == S_OK && (removed < 0 || added < 0)) result = removed < 0 ? removed : added;
    }
    return result == S_OK;
}

// Text properties are passed as buffer objects, which the engine's own class factory creates. The
// local references are released on every path past the pointer check, as those never obtained are
// still null.
HRESULT CRealAudioExporter::SetPropertyText(IPropertySet* properties, const char* name, const char* text) {
    if (!properties || !name || !text || !m_engine) return E_POINTER;
    IClassFactoryRm* factory = nullptr;
    HRESULT result = Ask(m_engine, kIidClassFactory, &factory);
    IBuffer* buffer = nullptr;
    if (result >= 0) result = factory->CreateInstance(kIidBuffer, nullptr, kIidBuffer, (void**)&buffer);
    // The closing zero is part of the data: "abc" is stored as 4 bytes.
    if (result >= 0) result = buffer->Set((const UCHAR*)text, (ULONG)std::strlen(text) + 1);
    if (result >= 0) result = properties->SetTextProperty(name, buffer);
    ReleaseInto(buffer);
    ReleaseInto(factory);
    return result;
}

HRESULT CRealAudioExporter::AddGeneratedByProperty() {
    if (!m_engine) return 0x80040007;
    IPropertyHolder* holder = nullptr;
    HRESULT result = Ask(m_engine, kIidPropertyHolder, &holder);
    IUnknown* set = nullptr;
    if (result >= 0) result = holder->GetPropertySet(&set);
    if (result >= 0) result = SetPropertyText(static_cast<IPropertySet*>(set), "Generated By", g_szAppCaption);
    ReleaseInto(set);
    ReleaseInto(holder);
    return result;
}

// Describes the PCM that Write will feed in: 2 channels of 16 bits at 44,100 Hz, which is 4 bytes
// per frame and 176,400 bytes a second. This must match what RenderBlock produces, since the
// samples are handed over as raw bytes.
HRESULT CRealAudioExporter::DeclareInput() {
    IUnknown* unknown = nullptr;
    HRESULT result = m_audioPin->GetFormat(&unknown);
    if (result < 0) return result;
    IAudioFormat* format = nullptr;
    result = Ask(unknown, kIidAudioFormat, &format);
    if (result >= 0) result = format->SetChannels(2);
    if (result >= 0) result = format->SetSampleRate(44100);
    if (result >= 0) result = format->SetBitsPerSample(16);
    ReleaseInto(format);
    unknown->Release();
    return result;
}

// The engine's preferred size in whole blocks (at least one); a preferred
// size of 0 would render nothing and never end, so it fails the export.
HRESULT CRealAudioExporter::AllocPreferredBuffer() {
    IPinBufferSize* sizes = nullptr;
    HRESULT result = Ask(m_audioPin, kIidPinBufferSize, &sizes);
    ULONG preferred = 0;
    if (result >= 0) result = sizes->GetPreferredSize(&preferred);
    ReleaseInto(sizes);
    if (result < 0) return result;
    if (preferred == 0) return E_FAIL;
    const ULONG block = (ULONG)GetBlockBytes();
    // Rounds down to whole blocks: with blocks of 4,096 bytes, a preferred 10,000 gives 2 blocks
    // or 8,192 bytes, and a preferred 1,000 still gives one block.
    const ULONG blocks = preferred / block ? preferred / block : 1;
    return AllocBuffer(blocks * block) ? result : E_FAIL;
}

HRESULT CRealAudioExporter::EncodeNextBuffer(IMediaSample* sample) {
    // Rendering comes first because the sample is then set from the buffer, its size and the
    // elapsed time. The last buffer carries its end flag along with its data.
    const bool last = RenderBlock();
    return sample->Set((UCHAR*)GetBuffer(), GetBufferBytes(), (ULONG)GetElapsedMs(), last ? kLastSample : 0);
}

// Runs the encoding after Begin has succeeded. The property and the input format are set before
// PrepareToEncode, and one sample object is reused for every buffer.
int CRealAudioExporter::Write() {
    if (!m_engine || !m_audioPin) return 0;
    IClassFactoryRm* factory = nullptr;
    HRESULT result = Ask(m_engine, kIidClassFactory, &factory);
    if (result >= 0) result = AddGeneratedByProperty();
    if (result >= 0) result = DeclareInput();
    if (result >= 0) result = m_engine->PrepareToEncode();
    IMediaSample* sample = nullptr;
    if (result >= 0) result = factory->CreateInstance(kClsidMediaSample, nullptr, kIidMediaSample, (void**)&sample);
    if (result >= 0) result = AllocPreferredBuffer();
    // Stops when the mix has been rendered or at the first buffer that fails to be set or encoded.
    while (result >= 0 && IsRendering()) {
        result = EncodeNextBuffer(sample);
        if (result >= 0) result = m_audioPin->Encode(sample);
    }
    if (result >= 0) result = m_engine->DoneEncoding();
    else m_engine->DoneEncoding();  // closes what was begun; the failure stands
    // Releasing the pin also clears the member, so another call to Write returns 0 at the check on
    // top. The engine stays until the destructor.
    ReleaseInto(m_audioPin);
    ReleaseInto(factory);
    ReleaseInto(sample);
    return result == S_OK;
}
