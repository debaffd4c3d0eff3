// The song object: construction, the empty decks, installing tracks.
#include "model/Song.h"

#include <cstdio>
#include <cstring>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/SessionList.h"
#include "model/Trk.h"
#include "render/SongUI.h"

IMPLEMENT_SERIAL(CSong, CObject, 9)

SongServices g_SongServices;

namespace {
const char kEmptySlot[] = "Empty Slot";
const char kNoPlatter[] = "No Platter Loaded";
}

// A new song is the current one: the performance lists' queries and passes
// look at its decks (until another song is made, or this one plays again).
CSong::CSong()
{
    Init();
    MakeCurrent();
}

void CSong::MakeCurrent()
{
    g_pSessionSong = this;
}

CSong::~CSong()
{
    if (g_pSessionSong == this)
        g_pSessionSong = nullptr;
    FreeDecks();
}

// An empty track with its own parts from the current pool, on a deck.
CTrk* CSong::NewEmptyTrack(int deck)
{
    CTrk* track = new CTrk;
    if (!track)
        return nullptr;
    track->UseSharedPool();
    if (track->CreateEmpty(0) != 0) {
        delete track;
        return nullptr;
    }
    track->SetTitle(kEmptySlot);
    track->SetPathName("");
    track->GetTriggerPart()->SetLoop(0);
    track->ClearLoaded();
    track->SetDeck(deck);
    return track;
}

void CSong::InstallParts(int deck, CTrk* track)
{
    m_decks[deck] = track;
    m_deckDirections[deck] = track ? track->GetTriggerPart() : nullptr;
    m_deckPatterns[deck] = track ? track->GetAccompaniment() : nullptr;
}

void CSong::CreateDecks()
{
    m_emptyExtraTrack = NewEmptyTrack(0);
    for (int d = 0; d < kDecks; ++d) {
        m_emptyTracks[d] = NewEmptyTrack(d);
        InstallParts(d, m_emptyTracks[d]);
        for (BYTE& note : m_noteState[d])
            note = 0x80;
        m_savedTranspose[d] = 0;
        m_punchDecks[d] = 1;
    }
    m_currentTrack = m_platterATrack = m_platterBTrack = m_decks[0];
    m_currentDeck = 0;
    m_extraTrack = m_emptyExtraTrack;
    m_extraDirection = m_emptyExtraTrack ? m_emptyExtraTrack->GetTriggerPart() : nullptr;
    m_sparePlayers[0] = new CTrack;
    m_sparePlayers[1] = new CTrack;
}

void CSong::Init()
{
    m_tempo = m_baseTempo = 120.0f;
    m_ticksPerBeat = 480;
    m_ticksPerMs = 0.96f;
    m_ticksPerMsFixed = 246;
    m_ticksPerQuarter = 0;
    m_playing = m_reading = 0;
    m_modeBits = 0;
    CreateDecks();
    for (SongSnapshot& s : m_snapshots)
        ResetSnapshot(s, 1);
    const BYTE noteOn[3] = {0x90, 0x00, 0x40};
    m_midiEvent.SetData(3, noteOn);
    m_title = "Untitled Mix";
    m_associatedName = "unnamed";
    m_beatsPerBar = 4;
    m_extraLoopBars = 0;
    m_fileVersion = 35;
    m_modified = 0;
    for (CSessionList*& list : m_sessions)
        list = new CSessionList;
    m_punchArmed = 0;
    m_punchIn = 0;
    m_punchOut = 1920;
    m_punchAutomation = m_punchScratch = m_punchCrossfader = 1;
    SetCrossfader(100);
    m_masterGain = 1.0;
    m_transposeEnabled = 1;
    m_assignableController = 224;
    StoreAllSnapshots();
    for (int d = 0; d < 17; ++d) {
        const float tempo = 120.0f;
        m_perDeckDialogValues[0][d] = 0;
        m_perDeckDialogValues[1][d] = 1;
        m_perDeckDialogValues[2][d] = 1;
        std::memcpy(&m_perDeckDialogValues[3][d], &tempo, sizeof tempo);
        m_perDeckDialogValues[4][d] = 4;
    }
    for (CString& name : m_platterNames)
        name = kNoPlatter;
    m_midiDelay.m_closingValue2 = 1;
    m_midiDelay.m_closingValue3 = -12;
    m_loopMixesValue = m_prefs.m_loopMixes;
}

void CSong::FreeDecks()
{
    // Songs read from versions 27 and 28 are freed like any other: their
    // tracks and lists hold heap memory that releasing the pool would lose.
    for (CSessionList*& list : m_sessions) {
        if (list) {
            list->Clear();
            delete list;
            list = nullptr;
        }
    }
    if (m_extraTrack != m_emptyExtraTrack)
        delete m_extraTrack;
    delete m_emptyExtraTrack;
    m_extraTrack = m_emptyExtraTrack = nullptr;
    m_extraDirection = nullptr;
    for (int d = 0; d < kDecks; ++d) {
        if (m_decks[d] != m_emptyTracks[d])
            delete m_decks[d];
        delete m_emptyTracks[d];
        m_emptyTracks[d] = nullptr;
        InstallParts(d, nullptr);
    }
    for (CTrack*& player : m_sparePlayers) {
        delete player;
        player = nullptr;
    }
    m_samples.RemoveAll();
}

void CSong::SetSongUI(CSongUI* ui)
{
    m_songUI = ui;
    if (ui) {
        ui->m_midiDelayFloat = m_midiDelay.m_floatSetting;
        ui->m_midiDelayWord = static_cast<SHORT>(m_midiDelay.m_integerSetting & 0xFFFF);
    }
}

void CSong::SetFolderFromPath(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    m_folder = slash < 0 ? path : path.Left(slash + 1);
}

CString CSong::GetTitleWithSize() const
{
    double bytes = 0;
    for (CTrk* track : m_decks)
        if (track)
            bytes += track->GetPoolSize(1.0);
    if (m_extraTrack)
        bytes += m_extraTrack->GetPoolSize(1.0);
    char size[64];
    std::snprintf(size, sizeof size, "%1.1f Meg", bytes / 1048576.0);
    return m_title + "~q / " + size;
}

BOOL CSong::HasNoTracks() const
{
    if (m_extraTrack != m_emptyExtraTrack)
        return 0;
    for (int d = 0; d < kDecks; ++d)
        if (m_decks[d] != m_emptyTracks[d])
            return 0;
    return 1;
}

BOOL CSong::IsDeckTrackEmpty(int deck) const
{
    return m_decks[deck] == m_emptyTracks[deck] || m_decks[deck]->IsEmpty();
}

void CSong::SelectDeck(int deck)
{
    SetCurrentDeck(deck);
    if (m_songUI)
        m_songUI->ShowTrackInfo(m_currentTrack);
}

void CSong::SetCurrentDeck(int deck)
{
    if (deck < 0 || deck >= kDecks)
        return;
    m_currentDeck = static_cast<SHORT>(deck);
    m_currentTrack = m_decks[deck];
}

// The voices of a deck's samples play on mixer track deck + 1 (the deck is
// the samples' channel). They end, and so does any render pass that may
// still read them, before the track that owns their data is freed.
void CSong::EndDeckVoices(int deck)
{
    MixerKillSample(0, deck + 1);
    MixerWaitForPassEnd();
}

// Whether a track is already one of the song's own (on a deck, or the extra
// track): one object on two decks would be freed while the other holds it.
BOOL CSong::HoldsTrack(const CTrk* track) const
{
    if (track == m_extraTrack)
        return 1;
    for (int d = 0; d < kDecks; ++d)
        if (track == m_decks[d] || track == m_emptyTracks[d])
            return 1;
    return 0;
}

int CSong::LoadTrackOnDeck(CTrk* track, int deck, BOOL freeOld)
{
    if (!track || deck < 0 || deck >= kDecks)
        return -1;
    if (track == m_decks[deck])
        return 0;
    if (track != m_emptyTracks[deck] && HoldsTrack(track))
        return -1;
    track->SetDeck(deck);
    CTrk* old = m_decks[deck];
    if (old != m_emptyTracks[deck]) {
        old->RemoveSamplesFromList(m_samples);
        // The track leaves the deck: its voices end and the key map forgets
        // its samples, whether the song frees it or its caller does.
        EndDeckVoices(deck);
        if (m_synth)
            m_synth->ForgetSamples(old->GetSamples());
        if (freeOld) {
            for (CTrk** pointer : {&m_currentTrack, &m_platterATrack, &m_platterBTrack})
                if (*pointer == old)
                    *pointer = m_emptyTracks[deck];
            delete old;
            InstallParts(deck, m_emptyTracks[deck]);
        }
    }
    track->SetPan(m_prefs.m_autoPanning ? m_prefs.m_folderPans[deck] : track->GetPan());
    if (track != m_emptyTracks[deck]) {
        if (!m_divisionTaken && track->GetAccompaniment() && track->GetAccompaniment()->GetPattern()) {
            const short division = track->GetAccompaniment()->GetPattern()->GetDivision();
            if (division > 0) {
                m_ticksPerQuarter = static_cast<WORD>(division);
                m_divisionTaken = 1;
            }
        }
        if (!m_tempoFixed && track->GetTempo() > 0.0f) {
            SetTempo(track->GetTempo());
            m_baseTempo = m_tempo;
            m_tempoFixed = 1;
            m_sessions[0]->SetStartTempo(m_tempo);
        }
    }
    m_modified = 1;
    m_tempoIsDefault = 0;
    InstallParts(deck, track);
    track->AddSamplesToList(m_samples);
    track->SetMidiChannel(deck);
    // A start prepares every deck and maps every sample; a track replaced
    // while the song plays answers its keys at once.
    if (m_playing) {
        PrepareDeck(deck);
        if (m_synth)
            m_synth->AddSamples(track->GetSamples());
    }
    track->SetTempo(m_tempo);
    CheckTrackMemory();
    return 0;
}

// Warns once per New Mix when the decks' tracks reach the memory limit.
void CSong::CheckTrackMemory()
{
    double total = 0;
    for (CTrk* track : m_decks)
        total += track->GetPoolSize(1.0);
    const DWORD megabytes = (static_cast<DWORD>(total) >> 20) + 1;
    SongServices& services = g_SongServices;
    if (megabytes < services.trackMemoryLimitMB || services.trackMemoryWarned)
        return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "WARNING!\nMixes with more than %d Megs of track data\nmay cause performance problems.\n"
                  "Setting your graphics card to 256 colors\ngives the most room for track files.",
                  static_cast<int>(services.trackMemoryLimitMB));
    if (services.messageBox)
        services.messageBox(134, text);
    services.trackMemoryWarned = 1;
}

int CSong::ReplaceDeckTrack(CTrk* track, int deck, BOOL freeOld)
{
    if (!track || deck < 0 || deck >= kDecks)
        return -1;
    CTrk* old = m_decks[deck];
    const SHORT transpose = old->GetTranspose();
    const BYTE volume = old->GetLevel();
    const BYTE pan = old->GetPan();
    const int result = LoadTrackOnDeck(track, deck, freeOld);
    track->SetTranspose(transpose);
    track->SetVolume(volume);
    track->SetPan(pan);
    return result;
}

void CSong::ClearSoloMode()
{
    for (CTrk* track : m_decks)
        track->ClearSoloMode();
}

void CSong::ClearAllSolos()
{
    for (CTrk* track : m_decks)
        track->ClearSolo();
}
