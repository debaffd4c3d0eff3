// Our Windows Media runtime: the profile manager with four system profiles,
// and a writer with one audio input that stores its PCM samples unchanged
// in an ASF file (see AsfLayout.h). Test switch: VELMARO_WMVCORE_TEST
// ("fail=<call>", "shortbuffer", "videoinput").
#include <initguid.h>

#include "sdk/StandInObject.h"
#include "sdk/StandInSwitch.h"
#include "sdk/wmvcore/AsfLayout.h"
#include "sdk/wmvcore/WmvIdentifiers.h"

#include <wmsdkidl.h>

#include <cwchar>
#include <string>
#include <vector>

// Returns a reference so that the count can be changed in place. It stands outside the unnamed
// namespace, so code in other source files can link to it.
LONG& LiveObjects() {
    static LONG live = 0;
    return live;
}

namespace {

using namespace wmv;

// Built with the library's globals, before DllMain runs and asks it about "load".
const CStandInSwitch g_switch("VELMARO_WMVCORE_TEST");

// Fails a call the test switch names.
bool Fails(const char* call) { return g_switch.Fails(call); }

constexpr GUID kVideoType = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// The largest sample a packet carries.
constexpr DWORD kMaxSampleBytes = 65536 - asf::kPacketOverhead - 1;
// Leaves 32768 bytes for the sample, 32793 in all. WriteSample checks samples against this size.
constexpr uint32_t kPacketSize = 32768 + asf::kPacketOverhead;

// Copies unit by unit because WCHAR and char16_t are distinct types. A null pointer gives an empty
// text.
std::u16string Wide16(const WCHAR* text) {
    std::u16string out;
    for (; text && *text; ++text) out.push_back((char16_t)*text);
    return out;
}

std::u16string GuidText(const GUID& id) {
    // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
    WCHAR text[40] = L"";
    ::StringFromGUID2(id, text, 40);
    return Wide16(text);
}

// Carries nothing but its identifier, which CWriter reads through Id() and stores in the file as
// the profile's text. The stream calls answer E_NOTIMPL, so a caller cannot inspect or edit the
// profile.
class CProfile : public CStandInObject<IWMProfile> {
public:
    explicit CProfile(const GUID& id) : m_id(id) {}
    const GUID& Id() const { return m_id; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        static const IID* const ids[] = {&IID_IWMProfile};
        return Answer(iid, out, this, ids, 1);
    }
    HRESULT STDMETHODCALLTYPE GetVersion(WMT_VERSION* v) override { return v ? (*v = WMT_VER_7_0, S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE GetName(WCHAR*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetName(const WCHAR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(WCHAR*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(const WCHAR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamCount(DWORD* n) override { return n ? (*n = 1, S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE GetStream(DWORD, IWMStreamConfig**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamByNumber(WORD, IWMStreamConfig**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveStream(IWMStreamConfig*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveStreamByNumber(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddStream(IWMStreamConfig*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReconfigStream(IWMStreamConfig*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateNewStream(REFGUID, IWMStreamConfig**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMutualExclusionCount(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMutualExclusion(DWORD, IWMMutualExclusion**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMutualExclusion(IWMMutualExclusion*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddMutualExclusion(IWMMutualExclusion*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateNewMutualExclusion(IWMMutualExclusion**) override { return E_NOTIMPL; }

private:
    GUID m_id;
};

// Hands out profiles by identifier or index. A caller must first choose version 7 with
// SetSystemProfileVersion, since a new manager starts at version 8 and LoadProfileByID refuses
// that.
class CProfileManager : public CStandInObject<IWMProfileManager2> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // The switch hides only the newer interface; a request for IWMProfileManager is still
        // answered, so a test can play a runtime that lacks the second one.
        if (IsEqualIID(iid, IID_IWMProfileManager2) && Fails("QueryProfileManager2")) return *out = nullptr, E_NOINTERFACE;
        static const IID* const ids[] = {&IID_IWMProfileManager, &IID_IWMProfileManager2};
        return Answer(iid, out, this, ids, 2);
    }
    HRESULT STDMETHODCALLTYPE CreateEmptyProfile(WMT_VERSION, IWMProfile**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LoadProfileByID(REFGUID id, IWMProfile** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // A wrong version gives E_FAIL, while an unknown identifier gives E_INVALIDARG below, so
        // the two mistakes can be told apart.
        if (Fails("LoadProfileByID") || m_version != WMT_VER_7_0) return E_FAIL;
        for (const GUID& known : kSystemProfiles)
            if (IsEqualGUID(id, known)) return *out = new CProfile(id), S_OK;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE LoadProfileByData(const WCHAR*, IWMProfile**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveProfile(IWMProfile*, WCHAR*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSystemProfileCount(DWORD* n) override { return n ? (*n = 4, S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE LoadSystemProfile(DWORD index, IWMProfile** out) override {
        // Goes through LoadProfileByID, so the version rule, the null check and its test switch
        // hold here too.
        return index < 4 ? LoadProfileByID(kSystemProfiles[index], out) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE GetSystemProfileVersion(WMT_VERSION* v) override {
        return v ? (*v = m_version, S_OK) : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE SetSystemProfileVersion(WMT_VERSION v) override {
        if (Fails("SetSystemProfileVersion")) return E_FAIL;
        // Any version is accepted; an unsuitable one shows up only when a profile is loaded.
        m_version = v;
        return S_OK;
    }

private:
    // Only the version-7 profiles are here; they are chosen explicitly.
    WMT_VERSION m_version = WMT_VER_8_0;
};

// Holds the input format on its way to the writer: GetInputProps makes an empty object,
// SetMediaType fills it, and SetInputProps hands it back. The writer refuses it while the format
// is still empty.
class CInputProps : public CStandInObject<IWMInputMediaProps> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        static const IID* const ids[] = {&IID_IWMMediaProps, &IID_IWMInputMediaProps};
        return Answer(iid, out, this, ids, 2);
    }
    HRESULT STDMETHODCALLTYPE GetType(GUID* type) override {
        if (!type) return E_POINTER;
        if (Fails("GetType")) return E_FAIL;
        *type = g_switch.Has("videoinput") ? kVideoType : kAudioType;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMediaType(WM_MEDIA_TYPE*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMediaType(WM_MEDIA_TYPE* type) override {
        if (!type) return E_POINTER;
        if (Fails("SetMediaType")) return E_FAIL;
        // WAVEFORMATEX has 18 bytes; taking 2 off admits the 16-byte PCM form that ends before
        // cbSize.
        if (!IsEqualGUID(type->majortype, kAudioType) || !IsEqualGUID(type->subtype, kPcmSubtype) ||
            !IsEqualGUID(type->formattype, kWaveFormatType) || type->cbFormat < sizeof(WAVEFORMATEX) - 2 ||
            !type->pbFormat)
            return E_INVALIDARG;
        const auto* format = (const WAVEFORMATEX*)type->pbFormat;
        // The byte rate must not be zero because WriteSample divides by it.
        if (format->wFormatTag != WAVE_FORMAT_PCM || !format->nAvgBytesPerSec) return E_INVALIDARG;
        // Keeps a copy, so the caller may free its block afterwards. All checks come before this,
        // so a refused type leaves the earlier format in place.
        m_format.assign(type->pbFormat, type->pbFormat + type->cbFormat);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionName(WCHAR*, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGroupName(WCHAR*, WORD*) override { return E_NOTIMPL; }

    const asf::Bytes& Format() const { return m_format; }

private:
    asf::Bytes m_format;  // empty until a PCM type is set
};

// A buffer whose capacity is fixed at creation, with a movable length inside it. The vector is
// never resized, so the pointers given out stay valid as long as the object lives.
class CSample : public CStandInObject<INSSBuffer> {
public:
    explicit CSample(DWORD bytes) : m_bytes(bytes) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        static const IID* const ids[] = {&IID_INSSBuffer};
        return Answer(iid, out, this, ids, 1);
    }
    HRESULT STDMETHODCALLTYPE GetLength(DWORD* n) override { return n ? (*n = m_length, S_OK) : E_POINTER; }
    // Moves only the end mark. The bytes beyond it stay, and raising the length again within the
    // capacity brings them back.
    HRESULT STDMETHODCALLTYPE SetLength(DWORD n) override {
        if (n > m_bytes.size()) return E_INVALIDARG;
        m_length = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMaxLength(DWORD* n) override { return n ? (*n = (DWORD)m_bytes.size(), S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE GetBuffer(BYTE** data) override { return data ? (*data = m_bytes.data(), S_OK) : E_POINTER; }
    HRESULT STDMETHODCALLTYPE GetBufferAndLength(BYTE** data, DWORD* n) override {
        if (!data || !n) return E_POINTER;
        if (Fails("GetBufferAndLength")) return E_FAIL;
        *data = m_bytes.data();
        *n = g_switch.Has("shortbuffer") && m_length ? m_length - 1 : m_length;
        return S_OK;
    }

    asf::Bytes Contents() const { return asf::Bytes(m_bytes.begin(), m_bytes.begin() + m_length); }

private:
    asf::Bytes m_bytes;
    // The initial length is the full capacity. This reads m_bytes, so m_bytes must stay declared
    // before it.
    DWORD m_length = (DWORD)m_bytes.size();
};

// Writes one file at a time. Profile, file name, input format and texts are set first, in no fixed
// order among themselves; then come BeginWriting, the samples and EndWriting. m_writing locks
// those settings while the file is open, which keeps the header's length constant until it is
// written again at the end.
class CWriter : public CStandInObject<IWMWriter>, public IWMHeaderInfo {
public:
    // A writer released before EndWriting closes its file, but the header on disk then keeps its
    // zero packet count and duration.
    ~CWriter() override {
        if (m_file != INVALID_HANDLE_VALUE) ::CloseHandle(m_file);
        if (m_profile) m_profile->Release();
        if (m_input) m_input->Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IWMHeaderInfo)) {
            *out = nullptr;
            if (Fails("QueryHeaderInfo")) return E_NOINTERFACE;
            *out = static_cast<IWMHeaderInfo*>(this);
            AddRef();
            return S_OK;
        }
        static const IID* const ids[] = {&IID_IWMWriter};
        return Answer(iid, out, this, ids, 1);
    }
    // Both bases declare AddRef and Release. Forwarding to one implementation gives the object a
    // single count, whichever interface the caller holds.
    ULONG STDMETHODCALLTYPE AddRef() override { return CStandInObject<IWMWriter>::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CStandInObject<IWMWriter>::Release(); }

    // The writer.
    HRESULT STDMETHODCALLTYPE SetProfileByID(REFGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProfile(IWMProfile* profile) override {
        if (!profile) return E_POINTER;
        if (Fails("SetProfile") || m_writing) return E_FAIL;
        // Taking the new reference before dropping the old one matters when the same profile is
        // set twice: the other order could destroy it in between.
        profile->AddRef();
        if (m_profile) m_profile->Release();
        // The cast is unchecked, so the profile must be one made by this library's manager.
        m_profile = static_cast<CProfile*>(profile);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOutputFilename(const WCHAR* name) override {
        if (!name) return E_POINTER;
        // Only the name is kept here; an existing file is not touched until BeginWriting.
        if (Fails("SetOutputFilename") || m_writing || !*name) return E_FAIL;
        m_path = name;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInputCount(DWORD* n) override {
        if (!n) return E_POINTER;
        if (Fails("GetInputCount") || !m_profile) return E_FAIL;
        *n = g_switch.Has("twoinputs") ? 2 : 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInputProps(DWORD index, IWMInputMediaProps** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (Fails("GetInputProps") || index != 0 || !m_profile) return E_INVALIDARG;
        *out = new CInputProps;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetInputProps(DWORD index, IWMInputMediaProps* props) override {
        if (!props) return E_POINTER;
        if (Fails("SetInputProps") || index != 0 || m_writing) return E_FAIL;
        // Unchecked as well: the object must come from GetInputProps of this library.
        auto* input = static_cast<CInputProps*>(props);
        if (input->Format().empty()) return E_INVALIDARG;
        input->AddRef();
        if (m_input) m_input->Release();
        m_input = input;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInputFormatCount(DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetInputFormat(DWORD, DWORD, IWMInputMediaProps**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BeginWriting() override {
        // A profile, a file name and an input with a format must all be there before the file is
        // created, so an incomplete setup does not overwrite an existing file.
        if (Fails("BeginWriting") || m_writing || !m_profile || m_path.empty() || !m_input ||
            m_input->Format().empty())
            return E_FAIL;
        // Share mode 0 keeps others from opening the file until it is closed, and CREATE_ALWAYS
        // empties a file that already exists.
        m_file = ::CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(::GetLastError());
        // A copy, so a later SetMediaType on the same input object does not change the file being
        // written.
        m_header.waveFormat = m_input->Format();
        m_header.bytesPerSecond = ((const WAVEFORMATEX*)m_header.waveFormat.data())->nAvgBytesPerSec;
        m_header.profileId = GuidText(m_profile->Id());
        m_header.packetSize = kPacketSize;
        // Counts start again for each file, while the texts in m_header carry over from earlier
        // calls. This first header reserves the space that EndWriting fills with the final values.
        m_header.packetCount = 0;
        m_header.duration = 0;
        m_writing = true;
        return Put(asf::BuildHeader(m_header));
    }
    HRESULT STDMETHODCALLTYPE EndWriting() override {
        if (Fails("EndWriting") || !m_writing) return E_FAIL;
        m_writing = false;
        // Texts and format could not change since BeginWriting, so this header is exactly as long
        // as the first one and ends just before the first packet.
        const asf::Bytes header = asf::BuildHeader(m_header);
        // SetFilePointer returns the new position, so 0 means that the move to the start
        // succeeded.
        HRESULT result = ::SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) == 0 ? Put(header) : E_FAIL;
        if (!::CloseHandle(m_file)) result = E_FAIL;
        // The handle is given up even when the header could not be written. Resetting it keeps the
        // destructor from closing it a second time.
        m_file = INVALID_HANDLE_VALUE;
        return result;
    }
    HRESULT STDMETHODCALLTYPE AllocateSample(DWORD bytes, INSSBuffer** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The limit works out to 65536 - 25 - 1 = 65510 bytes; a larger request is answered as if
        // memory had run out.
        if (Fails("AllocateSample") || bytes > kMaxSampleBytes) return E_OUTOFMEMORY;
        *out = new CSample(bytes);
        return S_OK;
    }
    // Stores one sample as one packet. The time is in 100-nanosecond units, and the duration
    // argument is ignored because the length follows from the byte count.
    HRESULT STDMETHODCALLTYPE WriteSample(DWORD input, QWORD time, DWORD, INSSBuffer* sample) override {
        if (!sample) return E_POINTER;
        if (Fails("WriteSample") || input != 0 || !m_writing) return E_FAIL;
        const asf::Bytes bytes = static_cast<CSample*>(sample)->Contents();
        // With the fixed packet size this admits up to 32768 bytes. BuildPacket relies on it, as
        // its padding would wrap otherwise.
        if (bytes.size() + asf::kPacketOverhead > m_header.packetSize) return E_INVALIDARG;
        // 17640 bytes at 176400 bytes per second give 1000000 units, which is 100 ms after the
        // division by 10000. The product needs 64 bits: 32768 bytes already exceed 32.
        const uint64_t length = (uint64_t)bytes.size() * 10000000 / m_header.bytesPerSecond;
        const HRESULT result = Put(asf::BuildPacket(bytes, m_header.packetSize, (uint32_t)m_header.packetCount,
                                                    (uint32_t)(time / 10000), (uint16_t)(length / 10000)));
        if (FAILED(result)) return result;
        // Counted only after a successful write, so the next sample takes the number of one that
        // failed and the final header does not count it.
        ++m_header.packetCount;
        // Keeps the latest end, not a sum, so gaps between samples count and an earlier sample
        // arriving late does not shorten the file. A sample at 2000000 lasting 1000000 sets at
        // least 3000000.
        if (time + length > m_header.duration) m_header.duration = time + length;
        return S_OK;
    }
    // Pushes written packets to disk but leaves the header alone; the counts there stay zero until
    // EndWriting.
    HRESULT STDMETHODCALLTYPE Flush() override {
        if (Fails("Flush") || !m_writing) return E_FAIL;
        return ::FlushFileBuffers(m_file) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
    }

    // The header information: the three texts of the content description.
    HRESULT STDMETHODCALLTYPE GetAttributeCount(WORD, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributeByIndex(WORD, WORD*, WCHAR*, WORD*, WMT_ATTR_DATATYPE*, BYTE*, WORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeByName(WORD*, LPCWSTR, WMT_ATTR_DATATYPE*, BYTE*, WORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetAttribute(WORD stream, LPCWSTR name, WMT_ATTR_DATATYPE type, const BYTE* value,
                                           WORD length) override {
        if (!name || !value) return E_POINTER;
        // The length is in bytes and includes the terminator: "Abc" has length 8. Refusing changes
        // during writing keeps the header from growing over the first packet.
        if (Fails("SetAttribute") || stream != 0 || type != WMT_TYPE_STRING || m_writing || length < 2 || length % 2)
            return E_INVALIDARG;
        std::u16string text((const char16_t*)value, length / 2);
        if (text.back() != 0) return E_INVALIDARG;
        // The terminator is dropped because the header writer adds its own. An empty text, length
        // 2, is accepted and clears the attribute.
        text.pop_back();
        if (std::wcscmp(name, L"Title") == 0) m_header.title = text;
        else if (std::wcscmp(name, L"Author") == 0) m_header.author = text;
        else if (std::wcscmp(name, L"Copyright") == 0) m_header.copyright = text;
        else return E_INVALIDARG;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMarkerCount(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMarker(WORD, WCHAR*, WORD*, QWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddMarker(LPCWSTR_WMSDK_TYPE_SAFE, QWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMarker(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetScriptCount(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetScript(WORD, WCHAR*, WORD*, WCHAR*, WORD*, QWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddScript(LPCWSTR_WMSDK_TYPE_SAFE, LPCWSTR_WMSDK_TYPE_SAFE, QWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveScript(WORD) override { return E_NOTIMPL; }

private:
    // Writes at the current file position, so packets follow each other without a seek; only
    // EndWriting moves back. A partial write does not count as success.
    HRESULT Put(const asf::Bytes& bytes) {
        DWORD written = 0;
        if (!::WriteFile(m_file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) || written != bytes.size())
            return HRESULT_FROM_WIN32(::GetLastError());
        return S_OK;
    }

    // This and m_input are references counted by SetProfile and SetInputProps and released in the
    // destructor. They outlast EndWriting, so a second file can use the same setup.
    CProfile* m_profile = nullptr;
    CInputProps* m_input = nullptr;
    std::wstring m_path;
    asf::FileHeader m_header;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_writing = false;
};

}  // namespace

// The result pointer is cleared before the test switch is asked, so a failed call leaves null and
// not an old value.
extern "C" HRESULT WINAPI WMCreateProfileManager(IWMProfileManager** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (Fails("WMCreateProfileManager")) return E_FAIL;
    *out = new CProfileManager;
    return S_OK;
}

extern "C" HRESULT WINAPI WMCreateWriterPriv(IWMWriter** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (Fails("WMCreateWriterPriv")) return E_FAIL;
    *out = new CWriter;
    return S_OK;
}

// Objects of this library not yet released (a test's check).
extern "C" LONG WmvStandInLiveObjects() { return LiveObjects(); }

// "fail=load" keeps the library from loading, as on a system without it.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) { return reason != DLL_PROCESS_ATTACH || !Fails("load"); }
