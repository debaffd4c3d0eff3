/*
 * Answers DirectSound calls from one static object that behaves as the stored Setup says. Use
 * copies the setup and zeroes both counters, so it belongs before the code under test calls
 * Create. The object's methods then count references and cooperative-level calls in the globals
 * that the two readers at the end return.
 */
#include "tests/app/FakeDirectSound.h"

namespace fakeds {
namespace {

Setup g_setup;
LONG g_references = 0;
int g_cooperativeCalls = 0;

class FakeSound : public IDirectSound {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++g_references; }
    // Only counts down. The object is static, so nothing is deleted at zero and the count stays
    // readable afterwards.
    STDMETHOD_(ULONG, Release)() override { return --g_references; }
    STDMETHOD(CreateSoundBuffer)(LPCDSBUFFERDESC, LPDIRECTSOUNDBUFFER*, LPUNKNOWN) override { return E_NOTIMPL; }
    STDMETHOD(GetCaps)(LPDSCAPS caps) override
    {
        if (FAILED(g_setup.capsResult)) return g_setup.capsResult;
        caps->dwFlags = g_setup.capsFlags;
        return DS_OK;
    }
    STDMETHOD(DuplicateSoundBuffer)(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER*) override { return E_NOTIMPL; }
    STDMETHOD(SetCooperativeLevel)(HWND, DWORD) override
    {
        ++g_cooperativeCalls;
        return DS_OK;
    }
    STDMETHOD(Compact)() override { return DS_OK; }
    STDMETHOD(GetSpeakerConfig)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetSpeakerConfig)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(LPCGUID) override { return DS_OK; }
};

FakeSound g_sound;

}  // namespace

void Use(const Setup& setup)
{
    g_setup = setup;
    g_references = 0;
    g_cooperativeCalls = 0;
}

HRESULT WINAPI Create(LPCGUID, LPDIRECTSOUND* object, LPUNKNOWN)
{
    *object = nullptr;
    // Object and result are independent: a failing createResult can still hand out an object,
    // which then holds one reference.
    if (g_setup.makeObject) {
        g_sound.AddRef();
        *object = &g_sound;
    }
    return g_setup.createResult;
}

LONG LiveReferences() { return g_references; }
int CooperativeLevelCalls() { return g_cooperativeCalls; }

}  // namespace fakeds
