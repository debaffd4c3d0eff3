/*
 * Sets out the binary contract between the studio and the engine library: interface tables, the
 * identifiers to ask for them, and two exported C functions. RMACreateRMBuildEngine gives an
 * IEngine, from which the rest is reached: its getters lead to pins, clip properties and target
 * settings, and QueryInterface to the class factory and the property holder. The factory makes the
 * buffers and media samples that other calls take. Settings come first, then PrepareToEncode,
 * IPin::Encode for the samples, and DoneEncoding.
 */
#pragma once
// The RealAudio build engine's interfaces as the studio calls them: COM-style
// objects queried by identifier, each operation at a fixed place of its
// table (0 to 2 the reference counting). Places the studio does not call
// are kept as reserved entries so every used operation stays at its number.
#include <windows.h>

namespace rmbe {

// {42481750-B9F9-11D1-9AF8-006097B76F50}
constexpr IID kIidPin = {0x42481750, 0xB9F9, 0x11D1, {0x9A, 0xF8, 0x00, 0x60, 0x97, 0xB7, 0x6F, 0x50}};
// {FDE92430-C4F7-11D1-9AFD-006097B76F50}
constexpr IID kIidPinBufferSize = {0xFDE92430, 0xC4F7, 0x11D1, {0x9A, 0xFD, 0x00, 0x60, 0x97, 0xB7, 0x6F, 0x50}};
// {F3D20CE2-0611-11D2-89B6-00C0F0177720}
constexpr IID kIidAudioFormat = {0xF3D20CE2, 0x0611, 0x11D2, {0x89, 0xB6, 0x00, 0xC0, 0xF0, 0x17, 0x77, 0x20}};
// {FF8DA4C2-00BC-11D2-89B3-00C0F0177720}
constexpr IID kIidTargetSettings = {0xFF8DA4C2, 0x00BC, 0x11D2, {0x89, 0xB3, 0x00, 0xC0, 0xF0, 0x17, 0x77, 0x20}};
// {935D1C40-0F6E-11D2-B657-00C0F0312253}
constexpr IID kIidClassFactory = {0x935D1C40, 0x0F6E, 0x11D2, {0xB6, 0x57, 0x00, 0xC0, 0xF0, 0x31, 0x22, 0x53}};
// {983CB831-BC9D-11D2-8799-00C0F031938B}
constexpr IID kIidPropertyHolder = {0x983CB831, 0xBC9D, 0x11D2, {0x87, 0x99, 0x00, 0xC0, 0xF0, 0x31, 0x93, 0x8B}};
// {00001300-0901-11D1-8B06-00A024406D59}: class and interface of a buffer.
constexpr IID kIidBuffer = {0x00001300, 0x0901, 0x11D1, {0x8B, 0x06, 0x00, 0xA0, 0x24, 0x40, 0x6D, 0x59}};
// {65CE70C0-0F6B-11D2-B657-00C0F0312253}: the media sample's class.
constexpr CLSID kClsidMediaSample = {0x65CE70C0, 0x0F6B, 0x11D2, {0xB6, 0x57, 0x00, 0xC0, 0xF0, 0x31, 0x22, 0x53}};
// {DD9A31C0-06F8-11D2-B8B2-006097B76F50}: the media sample's interface.
constexpr IID kIidMediaSample = {0xDD9A31C0, 0x06F8, 0x11D2, {0xB8, 0xB2, 0x00, 0x60, 0x97, 0xB7, 0x6F, 0x50}};

// Result of the pin enumerator when no pin is left.
constexpr HRESULT kNoMorePins = 0x00040012;
// Flag of the last media sample.
constexpr UINT16 kLastSample = 2;

// The number after each method is its table place, with QueryInterface, AddRef and Release at 0 to
// 2. Inserting, removing or moving a method shifts those after it, and callers built with the old
// order would then reach the wrong function.
struct IEngine : IUnknown {
    // Results come back as IUnknown. This header has no identifier for IPinEnumerator,
    // IClipProperties or IPropertySet, so a caller casts those pointers instead of querying for
    // them.
    virtual HRESULT STDMETHODCALLTYPE GetPinEnumerator(IUnknown** enumerator) = 0;                   // 3
    virtual HRESULT STDMETHODCALLTYPE GetClipProperties(IUnknown** properties) = 0;                  // 4
    // Reserved entries take no parameters because they just hold a place. One needs its real
    // signature before it is called, since with this calling convention on 32-bit x86 the callee
    // removes the arguments.
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;                                               // 5
    virtual HRESULT STDMETHODCALLTYPE GetSettingsObject(IUnknown** settings) = 0;                    // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;                                               // 7
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;                                               // 8
    // Named after its table place; ITargetSettings has a method of the same name at its own place
    // 9, and the two are unrelated entries.
    virtual HRESULT STDMETHODCALLTYPE SetSetting9(ULONG value) = 0;                                  // 9
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;                                              // 10
    virtual HRESULT STDMETHODCALLTYPE SetSetting11(ULONG value) = 0;                                 // 11
    virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;                                              // 12
    virtual HRESULT STDMETHODCALLTYPE EnableOutputType(const char* type, BOOL on) = 0;               // 13
    virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;                                              // 14
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;                                              // 15
    virtual HRESULT STDMETHODCALLTYPE Reserved16() = 0;                                              // 16
    // The output file name must have been set through IClipProperties::SetOutputFileName, or the
    // engine in BuildEngine.cpp returns E_FAIL.
    virtual HRESULT STDMETHODCALLTYPE PrepareToEncode() = 0;                                         // 17
    virtual HRESULT STDMETHODCALLTYPE DoneEncoding() = 0;                                            // 18
};

// Walk the pins with First and then Next; each pin returned carries a reference that the caller
// has to release.
struct IPinEnumerator : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE First(IUnknown** pin) = 0;  // 3
    // At the end this returns kNoMorePins, whose top bit is clear, so SUCCEEDED is true for it. A
    // loop must compare with that value or test the pin for null.
    virtual HRESULT STDMETHODCALLTYPE Next(IUnknown** pin) = 0;   // 4
};

// Callers tell pins apart by the text of GetOutputType, as the enumerator gives them no other
// label.
struct IPin : IUnknown {
    // The size counts the terminating zero.
    virtual HRESULT STDMETHODCALLTYPE GetOutputType(char* text, ULONG size) = 0;  // 3
    virtual HRESULT STDMETHODCALLTYPE GetFormat(IUnknown** format) = 0;           // 4
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;                            // 5
    // Takes a sample filled by IMediaSample::Set, between PrepareToEncode and DoneEncoding.
    virtual HRESULT STDMETHODCALLTYPE Encode(IUnknown* sample) = 0;               // 6
};

// Second interface of a pin, reached by querying the pin for kIidPinBufferSize.
struct IPinBufferSize : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;                    // 3
    virtual HRESULT STDMETHODCALLTYPE GetPreferredSize(ULONG* bytes) = 0;  // 4
};

// Describes the PCM input; obtained from IPin::GetFormat.
struct IAudioFormat : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;                  // 3
    virtual HRESULT STDMETHODCALLTYPE SetSampleRate(ULONG rate) = 0;    // 4
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;                  // 5
    virtual HRESULT STDMETHODCALLTYPE SetBitsPerSample(ULONG bits) = 0;  // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;                  // 7
    virtual HRESULT STDMETHODCALLTYPE SetChannels(ULONG channels) = 0;   // 8
};

// Operations 4 to 24 of the clip properties: even ones set, odd ones are
// reserved; 8, 12, 14 and 16 take a text, the others a number.
struct IClipProperties : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;                         // 3
    virtual HRESULT STDMETHODCALLTYPE SetSwitch4(ULONG value) = 0;             // 4
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;                         // 5
    virtual HRESULT STDMETHODCALLTYPE SetSwitch6(ULONG value) = 0;             // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;                         // 7
    // Place 8 is the one clip property that encoding depends on, as it names the file
    // PrepareToEncode creates.
    virtual HRESULT STDMETHODCALLTYPE SetOutputFileName(const char* path) = 0;  // 8
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;                         // 9
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;                        // 10
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;                        // 11
    virtual HRESULT STDMETHODCALLTYPE SetTitle(const char* text) = 0;          // 12
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;                        // 13
    virtual HRESULT STDMETHODCALLTYPE SetAuthor(const char* text) = 0;         // 14
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;                        // 15
    virtual HRESULT STDMETHODCALLTYPE SetCopyright(const char* text) = 0;      // 16
    virtual HRESULT STDMETHODCALLTYPE Reserved17() = 0;                        // 17
    virtual HRESULT STDMETHODCALLTYPE Reserved18() = 0;                        // 18
    virtual HRESULT STDMETHODCALLTYPE Reserved19() = 0;                        // 19
    virtual HRESULT STDMETHODCALLTYPE SetSwitch20(ULONG value) = 0;            // 20
    virtual HRESULT STDMETHODCALLTYPE Reserved21() = 0;                        // 21
    virtual HRESULT STDMETHODCALLTYPE SetSwitch22(ULONG value) = 0;            // 22
    virtual HRESULT STDMETHODCALLTYPE Reserved23() = 0;                        // 23
    virtual HRESULT STDMETHODCALLTYPE SetSwitch24(ULONG value) = 0;            // 24
};

// Comes from IEngine::GetSettingsObject. Unlike the clip properties, used and reserved places
// follow no even and odd pattern: 3, 5 and 9 are used.
struct ITargetSettings : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE AddAudience(ULONG audience) = 0;  // 3
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;                 // 4
    virtual HRESULT STDMETHODCALLTYPE RemoveAllAudiences() = 0;        // 5
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;                 // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;                 // 7
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;                 // 8
    virtual HRESULT STDMETHODCALLTYPE SetSetting9(ULONG value) = 0;     // 9
};

// Resembles the standard IClassFactory, but the class identifier is a parameter, so one factory
// makes both buffers and media samples. There is no LockServer.
struct IClassFactoryRm : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(REFCLSID cls, IUnknown* outer, REFIID iid, void** out) = 0;  // 3
};

// Obtained by querying the engine for kIidPropertyHolder; it leads on to the property set.
struct IPropertyHolder : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetPropertySet(IUnknown** set) = 0;  // 3
};

struct IPropertySet : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;                                   // 3
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;                                   // 4
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;                                   // 5
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;                                   // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;                                   // 7
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;                                   // 8
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;                                   // 9
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;                                  // 10
    // The value travels in an IBuffer, not as a plain string, so the caller first creates and
    // fills one through the class factory.
    virtual HRESULT STDMETHODCALLTYPE SetTextProperty(const char* name, IUnknown* buffer) = 0;  // 11
};

// The length is given in bytes, but BuildEngine.cpp reads a text property only up to the first
// zero byte.
struct IBuffer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;                               // 3
    virtual HRESULT STDMETHODCALLTYPE Set(const UCHAR* data, ULONG length) = 0;       // 4
};

struct IMediaSample : IUnknown {
    // The engine in BuildEngine.cpp stores the data pointer without copying, so the memory must
    // outlive the Encode call. The last sample carries kLastSample in flags.
    virtual HRESULT STDMETHODCALLTYPE Set(UCHAR* data, ULONG bytes, ULONG timeMs, UINT16 flags) = 0;  // 3
};

}  // namespace rmbe

// The engine library's two entry points.
#ifdef RMBE_LIBRARY
#define RMBE_API __declspec(dllexport)
#else
// The library's own build must define RMBE_LIBRARY; otherwise its definitions would clash with
// dllimport.
#define RMBE_API __declspec(dllimport)
#endif
// Plain C calls, so their exported names are the same in both builds.
extern "C" {
// The folders of the engine's components: zero-terminated "name=folder"
// entries ended by an empty one.
RMBE_API HRESULT SetDLLAccessPath(const char* paths);
// The caller owns the returned reference and releases it when done; on failure the pointer is
// null.
RMBE_API HRESULT RMACreateRMBuildEngine(rmbe::IEngine** engine);
}
