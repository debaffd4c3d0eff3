/*
 * Answers DirectSound calls from memory, without touching a sound device. The create function
 * hands out a device and the device hands out buffers, each step looking up its own flag in one
 * shared record. The flags are read at the moment of the call, so a change also affects objects
 * that already exist. Both classes take their reference counting from one template, which keeps
 * the count of live objects in the same record.
 */
#include "tests/mixer/output/StandInDirectSound.h"

namespace outtest {

namespace {

StandInAnswers g_Answers;

// Reference counting shared by both stand-in objects.
template <typename Interface>
class Counted : public Interface {
public:
    Counted() { ++g_Answers.alive; }
    // Virtual because Release deletes through this base class; the derived object must be
    // destroyed whole.
    virtual ~Counted() { --g_Answers.alive; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because m_refs is gone once the object deletes itself.
        const ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

private:
    // Starts at one: whoever creates the object owns that reference, and a single Release destroys
    // it.
    ULONG m_refs = 1;
};

HRESULT Answer(bool ok) { return ok ? DS_OK : DSERR_GENERIC; }

class StandInBuffer : public Counted<IDirectSoundBuffer> {
public:
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override {
        caps->dwFlags = g_Answers.bufferFlags;
        caps->dwBufferBytes = 32768;
        return DS_OK;
    }
    // Both cursors stay at 0, so the buffer never seems to advance. Either pointer may be null.
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override {
        if (play) *play = 0;
        if (write) *write = 0;
        return DS_OK;
    }
    // This and the next three getters report success but write nothing, so their outputs keep the
    // caller's values.
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX, DWORD, LPDWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override {
        *status = 0;
        return DS_OK;
    }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return DS_OK; }
    // Always fails, so no caller gets memory to fill.
    HRESULT STDMETHODCALLTYPE Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override {
        return DSERR_GENERIC;
    }
    HRESULT STDMETHODCALLTYPE Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX) override { return Answer(g_Answers.format); }
    HRESULT STDMETHODCALLTYPE SetVolume(LONG) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE SetPan(LONG) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE Stop() override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE Restore() override { return DS_OK; }
};

class StandInDevice : public Counted<IDirectSound> {
public:
    // The pointer and the result follow the same flag: a refusal gives null and leaves alive
    // unchanged. The description is ignored, so every buffer made here reports the same size and
    // flags.
    HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN) override {
        *buffer = g_Answers.primaryBuffer ? new StandInBuffer : nullptr;
        return Answer(g_Answers.primaryBuffer);
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS caps) override {
        caps->dwFlags = 0;
        return DS_OK;
    }
    HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER*) override {
        return DSERR_GENERIC;
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD) override { return Answer(g_Answers.cooperativeLevel); }
    HRESULT STDMETHODCALLTYPE Compact() override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD) override { return DS_OK; }
    HRESULT STDMETHODCALLTYPE Initialize(LPCGUID) override { return DS_OK; }
};

}  // namespace

// Returns the live record, not a copy. Assigning a fresh one also sets alive to 0, so do that only
// when no object is left, or later releases take it below zero.
StandInAnswers& StandIn() { return g_Answers; }

HRESULT WINAPI StandInDirectSoundCreate(LPCGUID, LPDIRECTSOUND* ds, LPUNKNOWN) {
    *ds = g_Answers.create ? new StandInDevice : nullptr;
    return Answer(g_Answers.create);
}

}  // namespace outtest
