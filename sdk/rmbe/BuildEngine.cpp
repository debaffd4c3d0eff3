// Our RealAudio build engine. It cannot encode RealAudio and its file does
// not pretend to: a text header listing what the caller set, in the order it
// was set, then after a line "Data" one record per encoded sample: time in
// milliseconds, flags and byte count (32-bit little-endian each), then the
// PCM bytes. Test switch: VELMARO_RMBE_TEST ("fail=<operation>",
// "noaudiopin", "buffer=<preferred size>").
#include "sdk/StandInObject.h"
#include "sdk/StandInSwitch.h"
#include "sdk/rmbe/RmbeInterfaces.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Outside the unnamed namespace, so it has external linkage; RmbeStandInLiveObjects reports this
// count.
LONG& LiveObjects() {
    static LONG live = 0;
    return live;
}

namespace {

using namespace rmbe;

const CStandInSwitch g_switch("VELMARO_RMBE_TEST");
// The names passed here are what "fail=<operation>" selects, and many double as header labels.
// Renaming one, such as "Clip 8", changes both the test setting and the file text.
bool Fails(const char* operation) { return g_switch.Fails(operation); }

constexpr char kAudioType[] = "audio/x-pn-realaudio";
constexpr const char* kPinTypes[] = {"video/x-pn-realvideo", kAudioType, "application/x-pn-realevent",
                                     "application/x-pn-imagemap"};
constexpr ULONG kPreferredBytes = 32768;

// The access-path entries of the last SetDLLAccessPath.
std::vector<std::string>& AccessPaths() {
    // Shared by all engines in the process and read at PrepareToEncode, so a path set after an
    // engine was created still reaches its file.
    static std::vector<std::string> paths;
    return paths;
}

// What one engine was told, and its output file.
struct Session {
    // Lines without their line ends, in call order. PrepareToEncode writes them once, so a line
    // noted after it does not reach the file already open.
    std::vector<std::string> header;
    std::string path;
    std::FILE* file = nullptr;
    // Set when a write fails and not cleared again, so DoneEncoding still reports a loss that the
    // caller of Encode ignored.
    bool failed = false;

    // Closes the file if DoneEncoding was not called. The session is shared, so this runs when the
    // last object holding it goes, which may be after the engine.
    ~Session() {
        if (file) std::fclose(file);
    }
    void Note(const std::string& line) { header.push_back(line); }
    void Note(const char* what, unsigned long value) { Note(std::string(what) + ": " + std::to_string(value)); }
    void Note(const char* what, const char* text) { Note(std::string(what) + ": " + (text ? text : "")); }
    // An operation setting a value: it fails when the test switch says so,
    // else the value is noted for the header.
    HRESULT Set(const char* what, unsigned long value) {
        // A forced failure leaves no line in the header. Otherwise Set("Input channels", 2) adds
        // "Input channels: 2".
        if (Fails(what)) return E_FAIL;
        Note(what, value);
        return S_OK;
    }
    HRESULT Set(const char* what, const char* text) {
        // Tested before the switch, so null gives E_POINTER even when this operation is set to
        // fail. An empty text is accepted and noted.
        if (!text) return E_POINTER;
        if (Fails(what)) return E_FAIL;
        Note(what, text);
        return S_OK;
    }
};
using SessionPtr = std::shared_ptr<Session>;

// Fills a table place that must exist for the class to be concrete; a call to it gets E_NOTIMPL.
#define RESERVED(n) \
    HRESULT STDMETHODCALLTYPE Reserved##n() override { return E_NOTIMPL; }

// Common base that pairs an interface with the one identifier it passes to Answer. Classes that
// offer more than that override QueryInterface and fall back to this one.
template <class Interface>
class CObject : public CStandInObject<Interface> {
public:
    explicit CObject(const IID& iid) : m_iid(iid) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        const IID* ids[] = {&m_iid};
        return this->Answer(iid, out, this, ids, 1);
    }

private:
    IID m_iid;
};

// Objects whose own identifier nobody asks for.
constexpr IID kNoIid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

class CBuffer : public CObject<IBuffer> {
public:
    CBuffer() : CObject(kIidBuffer) {}
    RESERVED(3)
    HRESULT STDMETHODCALLTYPE Set(const UCHAR* data, ULONG length) override {
        // Null is accepted with length 0, which empties the buffer.
        if (!data && length) return E_POINTER;
        if (Fails("BufferSet")) return E_FAIL;
        // Copies the bytes, so the caller may reuse its memory at once; CMediaSample::Set does not
        // copy.
        m_bytes.assign(data, data + length);
        return S_OK;
    }
    // The bytes up to the first zero.
    std::string Text() const { return std::string(m_bytes.begin(), m_bytes.end()).c_str(); }

private:
    std::vector<UCHAR> m_bytes;
};

class CMediaSample : public CObject<IMediaSample> {
public:
    CMediaSample() : CObject(kIidMediaSample) {}
    HRESULT STDMETHODCALLTYPE Set(UCHAR* data, ULONG bytes, ULONG timeMs, UINT16 flags) override {
        if (!data && bytes) return E_POINTER;
        if (Fails("SampleSet")) return E_FAIL;
        // Keeps the pointer only: the caller's data must stay valid and unchanged until Encode has
        // written it. Setting the sample again replaces all four values, so one object can serve a
        // whole run.
        m_data = data;
        m_bytes = bytes;
        m_timeMs = timeMs;
        m_flags = flags;
        return S_OK;
    }
    // Appends the record of the sample set last.
    bool WriteRecord(std::FILE* file) const {
        const uint32_t fields[] = {m_timeMs, m_flags, m_bytes};
        unsigned char head[12];
        // Splits the three fields into bytes, lowest first, whatever the machine's byte order. A
        // time of 1000 (0x3E8) becomes E8 03 00 00, and flags 2 become 02 00 00 00.
        for (int i = 0; i < 12; ++i) head[i] = (unsigned char)(fields[i / 4] >> (8 * (i % 4)));
        // The data is skipped if the 12-byte head could not be written. A sample of 0 bytes
        // succeeds and leaves a head alone.
        return std::fwrite(head, 1, 12, file) == 12 && std::fwrite(m_data, 1, m_bytes, file) == m_bytes;
    }

private:
    const UCHAR* m_data = nullptr;
    uint32_t m_bytes = 0, m_timeMs = 0, m_flags = 0;
};

class CFactory : public CObject<IClassFactoryRm> {
public:
    CFactory() : CObject(kIidClassFactory) {}
    HRESULT STDMETHODCALLTYPE CreateInstance(REFCLSID cls, IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (Fails("CreateInstance")) return E_FAIL;
        IUnknown* made = nullptr;
        // kIidBuffer names both the class and the interface of a buffer, while the media sample
        // has a separate identifier for each.
        if (IsEqualCLSID(cls, kIidBuffer)) made = new CBuffer;
        else if (IsEqualCLSID(cls, kClsidMediaSample)) made = new CMediaSample;
        else return REGDB_E_CLASSNOTREG;
        // QueryInterface takes the caller's reference and Release drops the one from creation, so
        // an object whose interface was refused is not leaked.
        const HRESULT result = made->QueryInterface(iid, out);
        made->Release();
        return result;
    }
};

class CPropertySet : public CObject<IPropertySet> {
public:
    explicit CPropertySet(SessionPtr session) : CObject(kNoIid), m_session(std::move(session)) {}
    RESERVED(3) RESERVED(4) RESERVED(5) RESERVED(6) RESERVED(7) RESERVED(8) RESERVED(9) RESERVED(10)
    HRESULT STDMETHODCALLTYPE SetTextProperty(const char* name, IUnknown* buffer) override {
        if (!name || !buffer) return E_POINTER;
        if (Fails("SetTextProperty")) return E_FAIL;
        // The casts rely on the buffer being a CBuffer made by CFactory; another implementation of
        // IBuffer must not be passed. The property name becomes the header label, and the text is
        // copied into the line.
        m_session->Note(name, static_cast<CBuffer*>(static_cast<IBuffer*>(buffer))->Text().c_str());
        return S_OK;
    }

private:
    SessionPtr m_session;
};

class CPropertyHolder : public CObject<IPropertyHolder> {
public:
    explicit CPropertyHolder(SessionPtr session) : CObject(kIidPropertyHolder), m_session(std::move(session)) {}
    HRESULT STDMETHODCALLTYPE GetPropertySet(IUnknown** set) override {
        if (!set) return E_POINTER;
        *set = nullptr;
        if (Fails("GetPropertySet")) return E_FAIL;
        *set = new CPropertySet(m_session);
        return S_OK;
    }

private:
    SessionPtr m_session;
};

class CAudioFormat : public CObject<IAudioFormat> {
public:
    explicit CAudioFormat(SessionPtr session) : CObject(kIidAudioFormat), m_session(std::move(session)) {}
    RESERVED(3) RESERVED(5) RESERVED(7)
    HRESULT STDMETHODCALLTYPE SetSampleRate(ULONG rate) override { return Set("Input sample rate", rate); }
    HRESULT STDMETHODCALLTYPE SetBitsPerSample(ULONG bits) override { return Set("Input bits per sample", bits); }
    HRESULT STDMETHODCALLTYPE SetChannels(ULONG channels) override { return Set("Input channels", channels); }

private:
    // Hides the labels behind a short call; the value goes straight to the session, with no check
    // of its range or of the order of calls.
    HRESULT Set(const char* what, ULONG value) { return m_session->Set(what, value); }
    SessionPtr m_session;
};

// Has two interface bases, and so two IUnknown parts. Code that returns a pin as IUnknown must
// first cast to IPin, or the conversion is ambiguous.
class CPin : public CObject<IPin>, public IPinBufferSize {
public:
    CPin(SessionPtr session, const char* type) : CObject(kIidPin), m_session(std::move(session)), m_type(type) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Handled here because this pointer differs from the IPin one; CObject knows just kIidPin.
        // The reference is counted on the same object.
        if (out && IsEqualIID(iid, kIidPinBufferSize)) {
            *out = static_cast<IPinBufferSize*>(this);
            AddRef();
            return S_OK;
        }
        return CObject::QueryInterface(iid, out);
    }
    // One override serves both bases, so references taken through IPin and IPinBufferSize share a
    // single count.
    ULONG STDMETHODCALLTYPE AddRef() override { return CObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CObject::Release(); }

    HRESULT STDMETHODCALLTYPE GetOutputType(char* text, ULONG size) override {
        if (!text) return E_POINTER;
        // The size must leave room for the terminating zero: "audio/x-pn-realaudio" has 20
        // characters, so 20 is refused and 21 is enough.
        if (Fails("GetOutputType") || size <= std::strlen(m_type)) return E_FAIL;
        std::strcpy(text, m_type);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFormat(IUnknown** format) override {
        if (!format) return E_POINTER;
        *format = nullptr;
        if (Fails("GetFormat")) return E_FAIL;
        *format = static_cast<IAudioFormat*>(new CAudioFormat(m_session));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Encode(IUnknown* sample) override {
        if (!sample) return E_POINTER;
        // The file is open only between PrepareToEncode and DoneEncoding; a sample outside that
        // span is refused. Any pin type is accepted, since m_type is not looked at.
        if (Fails("Encode") || !m_session->file) return E_FAIL;
        // As with SetTextProperty, the sample has to be one that CFactory made.
        if (!static_cast<CMediaSample*>(static_cast<IMediaSample*>(sample))->WriteRecord(m_session->file)) {
            m_session->failed = true;
            return E_FAIL;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPreferredSize(ULONG* bytes) override {
        if (!bytes) return E_POINTER;
        if (Fails("GetPreferredSize")) return E_FAIL;
        // "buffer=4096" gives 4096, and no value gives the default of 32768. Text that does not
        // start with a number gives 0.
        const std::string size = g_switch.Value("buffer");
        *bytes = size.empty() ? kPreferredBytes : (ULONG)std::strtoul(size.c_str(), nullptr, 10);
        return S_OK;
    }

private:
    SessionPtr m_session;
    const char* m_type;
};

class CPinEnumerator : public CObject<IPinEnumerator> {
public:
    explicit CPinEnumerator(SessionPtr session) : CObject(kNoIid), m_session(std::move(session)) {}
    HRESULT STDMETHODCALLTYPE First(IUnknown** pin) override {
        // Rewinds even if the call then fails. It goes through Next, so failing "NextPin" also
        // fails First.
        m_next = 0;
        return Next(pin);
    }
    HRESULT STDMETHODCALLTYPE Next(IUnknown** pin) override {
        if (!pin) return E_POINTER;
        *pin = nullptr;
        if (Fails("NextPin")) return E_FAIL;
        // Compares addresses, not text, which works because the table holds kAudioType itself.
        // With "noaudiopin" the places returned are 0, 2 and 3; the bounds test comes first so the
        // table is not read at 4.
        if (m_next < 4 && g_switch.Has("noaudiopin") && kPinTypes[m_next] == kAudioType) ++m_next;
        if (m_next >= 4) return kNoMorePins;
        *pin = static_cast<IPin*>(new CPin(m_session, kPinTypes[m_next++]));
        return S_OK;
    }

private:
    SessionPtr m_session;
    int m_next = 0;
};

class CClipProperties : public CObject<IClipProperties> {
public:
    explicit CClipProperties(SessionPtr session) : CObject(kNoIid), m_session(std::move(session)) {}
    RESERVED(3) RESERVED(5) RESERVED(7) RESERVED(9) RESERVED(10) RESERVED(11) RESERVED(13) RESERVED(15)
    RESERVED(17) RESERVED(18) RESERVED(19) RESERVED(21) RESERVED(23)
    HRESULT STDMETHODCALLTYPE SetSwitch4(ULONG v) override { return Number("Clip 4", v); }
    HRESULT STDMETHODCALLTYPE SetSwitch6(ULONG v) override { return Number("Clip 6", v); }
    HRESULT STDMETHODCALLTYPE SetOutputFileName(const char* path) override {
        if (!path) return E_POINTER;
        if (Fails("Clip 8")) return E_FAIL;
        // Besides the header line, the path is kept for PrepareToEncode, which is why this does
        // not go through Text. The file is not opened yet, so a bad path shows up only there.
        m_session->path = path;
        m_session->Note("Clip 8", path);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTitle(const char* text) override { return Text("Clip 12", text); }
    HRESULT STDMETHODCALLTYPE SetAuthor(const char* text) override { return Text("Clip 14", text); }
    HRESULT STDMETHODCALLTYPE SetCopyright(const char* text) override { return Text("Clip 16", text); }
    HRESULT STDMETHODCALLTYPE SetSwitch20(ULONG v) override { return Number("Clip 20", v); }
    HRESULT STDMETHODCALLTYPE SetSwitch22(ULONG v) override { return Number("Clip 22", v); }
    HRESULT STDMETHODCALLTYPE SetSwitch24(ULONG v) override { return Number("Clip 24", v); }

private:
    HRESULT Number(const char* what, ULONG value) { return m_session->Set(what, value); }
    HRESULT Text(const char* what, const char* text) { return m_session->Set(what, text); }
    SessionPtr m_session;
};

class CTargetSettings : public CObject<ITargetSettings> {
public:
    explicit CTargetSettings(SessionPtr session) : CObject(kIidTargetSettings), m_session(std::move(session)) {}
    RESERVED(4) RESERVED(6) RESERVED(7) RESERVED(8)
    HRESULT STDMETHODCALLTYPE AddAudience(ULONG audience) override { return Number("Audience", audience); }
    HRESULT STDMETHODCALLTYPE RemoveAllAudiences() override {
        if (Fails("RemoveAllAudiences")) return E_FAIL;
        // Adds a line and leaves earlier "Audience" lines in place, so the file shows the sequence
        // of calls and not the resulting set.
        m_session->Note("Audiences removed");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSetting9(ULONG value) override { return Number("Target setting 9", value); }

private:
    HRESULT Number(const char* what, ULONG value) { return m_session->Set(what, value); }
    SessionPtr m_session;
};

// Creates the session that its pins, clip properties, target settings and property holders share;
// whatever they note ends up in this engine's file.
class CEngine : public CObject<IEngine> {
public:
    CEngine() : CObject(kNoIid), m_session(std::make_shared<Session>()) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The factory and the property holder are separate objects, made anew at each query, so
        // two queries give two pointers. Their creation reference passes to the caller.
        if (IsEqualIID(iid, kIidClassFactory)) {
            // A forced failure here answers like an engine that lacks the interface, not with
            // E_FAIL.
            if (Fails("QueryFactory")) return E_NOINTERFACE;
            *out = static_cast<IClassFactoryRm*>(new CFactory);
            return S_OK;
        }
        if (IsEqualIID(iid, kIidPropertyHolder)) {
            if (Fails("QueryProperties")) return E_NOINTERFACE;
            *out = static_cast<IPropertyHolder*>(new CPropertyHolder(m_session));
            return S_OK;
        }
        return CObject::QueryInterface(iid, out);
    }
    RESERVED(5) RESERVED(7) RESERVED(8) RESERVED(10) RESERVED(12) RESERVED(14) RESERVED(15) RESERVED(16)
    HRESULT STDMETHODCALLTYPE GetPinEnumerator(IUnknown** out) override {
        // The object is made before Make checks anything, so Make has to release it on failure.
        return Make(out, "GetPinEnumerator", static_cast<IPinEnumerator*>(new CPinEnumerator(m_session)));
    }
    HRESULT STDMETHODCALLTYPE GetClipProperties(IUnknown** out) override {
        return Make(out, "GetClipProperties", static_cast<IClipProperties*>(new CClipProperties(m_session)));
    }
    HRESULT STDMETHODCALLTYPE GetSettingsObject(IUnknown** out) override {
        return Make(out, "GetSettingsObject", static_cast<ITargetSettings*>(new CTargetSettings(m_session)));
    }
    HRESULT STDMETHODCALLTYPE SetSetting9(ULONG value) override { return Number("Engine setting 9", value); }
    HRESULT STDMETHODCALLTYPE SetSetting11(ULONG value) override { return Number("Engine setting 11", value); }
    HRESULT STDMETHODCALLTYPE EnableOutputType(const char* type, BOOL on) override {
        if (!type) return E_POINTER;
        if (Fails("EnableOutputType")) return E_FAIL;
        m_session->Note(std::string("Output type: ") + type + (on ? " on" : " off"));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PrepareToEncode() override {
        Session& s = *m_session;
        // Needs SetOutputFileName first, and refuses a second start while the file is open.
        if (Fails("PrepareToEncode") || s.file || s.path.empty()) return E_FAIL;
        // Binary mode keeps line ends and PCM bytes unchanged; an existing file is emptied.
        s.file = std::fopen(s.path.c_str(), "wb");
        if (!s.file) return E_FAIL;
        std::string text = "VelmaroLimited RealAudio stand-in\n";
        for (const std::string& entry : AccessPaths()) text += "Access path: " + entry + "\n";
        for (const std::string& line : s.header) text += line + "\n";
        text += "Data\n";
        // After a short write the file stays open, until DoneEncoding or the end of the session
        // closes it.
        if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size()) s.failed = true;
        return s.failed ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoneEncoding() override {
        Session& s = *m_session;
        if (!s.file) return E_FAIL;
        // Closing comes before the result is worked out, so the file is released even when the
        // test switch forces a failure. It also flushes buffered data, so a full disk may show up
        // only here.
        const bool closed = std::fclose(s.file) == 0;
        s.file = nullptr;
        return Fails("DoneEncoding") || !closed || s.failed ? E_FAIL : S_OK;
    }

private:
    HRESULT Make(IUnknown** out, const char* what, IUnknown* made) {
        // Takes over the creation reference of the object: handed on when all is well, released
        // otherwise. A null out gives E_POINTER, a forced failure E_FAIL with the pointer cleared.
        if (!out || Fails(what)) {
            made->Release();
            if (out) *out = nullptr;
            return out ? E_FAIL : E_POINTER;
        }
        *out = made;
        return S_OK;
    }
    HRESULT Number(const char* what, ULONG value) { return m_session->Set(what, value); }
    SessionPtr m_session;
};

}  // namespace

extern "C" HRESULT SetDLLAccessPath(const char* paths) {
    if (!paths) return E_POINTER;
    std::vector<std::string> entries;
    // Entries up to the empty one, never beyond the block's 2,048 bytes.
    for (size_t at = 0; at < 2048 && paths[at];) {
        // Bounded by what is left of the block, so a last entry without its zero ends at byte
        // 2,048.
        const size_t length = strnlen(paths + at, 2048 - at);
        entries.emplace_back(paths + at, length);
        // Steps over the entry and its zero. For "a=x", "b=y" and an empty entry, at goes 0, 4, 8
        // and stops there with two entries.
        at += length + 1;
    }
    // Replaces the former list, so a block that starts with a zero clears it.
    AccessPaths() = entries;
    return S_OK;
}

extern "C" HRESULT RMACreateRMBuildEngine(IEngine** engine) {
    if (!engine) return E_POINTER;
    *engine = nullptr;
    if (Fails("RMACreateRMBuildEngine")) return E_FAIL;
    *engine = new CEngine;
    return S_OK;
}

// Objects of this library not yet released (a test's check).
extern "C" __declspec(dllexport) LONG RmbeStandInLiveObjects() { return LiveObjects(); }
