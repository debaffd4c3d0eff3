// The demo mix: the demo tracks on decks and a performance of about a
// minute, played into the song's own recording path on a clock the builder
// steps (one millisecond at a time, with the mixer rendering alongside as it
// would into a sound card), then saved the way the studio saves a mix whose
// tracks go beside it.
#include <functional>
#include <memory>
#include <vector>

#include "ArchiveFiles.h"
#include "ContentBuilder.h"
#include "DemoSounds.h"
#include "OfflineStudio.h"
#include "mfc/Archive.h"
#include "mixer/MixerApi.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongServices.h"
#include "model/Trk.h"

namespace content {

// Drums, bass, chords and percussion on the left turntable's decks, lead and
// sweep on the right one's, so the crossfader has something to move between.
const int kDemoDecks[] = {0, 1, 2, 8, 3, 9};

namespace {

// Preset slots of the factory bank the performance uses.
constexpr int kTunnelPreset = 10, kDubDelayPreset = 7;

// The performer: inputs as the Remixing Studio's keys give them, with the
// clock and the mixer running in between.
class Performer {
public:
    explicit Performer(CSong& song) : m_song(song) {}

    void Key(int code, int kind) { m_song.QueueInput(code, kind); }
    // A deck on when it is off, off when it is on: the latch key held while
    // the deck's key is pressed.
    void ToggleDeck(int deck)
    {
        Key(kInputLatch, kInputPress);
        Key(deck, kInputPress);
        RunFor(5);
        Key(deck, kInputRelease);
        Key(kInputLatch, kInputRelease);
    }
    // Runs the song until the performance's clock reads ms.
    void RunTo(DWORD ms)
    {
        while (Elapsed() < ms)
            RunFor(1);
    }
    void RunFor(DWORD ms)
    {
        for (DWORD i = 0; i < ms; ++i) {
            OfflineStudio::Tick();
            m_song.Update();
            RenderDue();
        }
    }

private:
    DWORD Elapsed() const { return OfflineStudio::Now() - m_startMs; }
    // The blocks a sound card would have taken by now.
    void RenderDue()
    {
        const unsigned long long due = static_cast<unsigned long long>(Elapsed()) * kRate / 1000;
        SHORT block[MIXER_BLOCK_SAMPLES];
        while (m_framesRendered < due) {
            MixerSynthesizeBlock(block);
            m_framesRendered += MIXER_BLOCK_SAMPLES / 2;
        }
    }

    CSong& m_song;
    DWORD m_startMs = OfflineStudio::Now();
    unsigned long long m_framesRendered = 0;
};

// What happens at which second of the performance.
struct Cue {
    double second;
    std::function<void(Performer&, CSong&)> act;
};

std::function<void(Performer&, CSong&)> Deck(int loop)
{
    return [loop](Performer& p, CSong&) { p.ToggleDeck(kDemoDecks[loop]); };
}
std::function<void(Performer&, CSong&)> Crossfader(int position)
{
    return [position](Performer&, CSong& song) { song.SetCrossfader(position); };
}
std::function<void(Performer&, CSong&)> SwevOn(int preset)
{
    return [preset](Performer&, CSong&) {
        g_pDSPPresets->SelectPreset(preset);
        g_pDSPPresets->EffectsOn();
    };
}
std::function<void(Performer&, CSong&)> Pad(WORD x, WORD y)
{
    return [x, y](Performer&, CSong&) { g_pDSPPresets->OnXY(x, y); };
}
std::function<void(Performer&, CSong&)> SwevOff()
{
    return [](Performer&, CSong&) { g_pDSPPresets->EffectsOff(); };
}

enum { kDrums, kBass, kChords, kLead, kPercussion, kSweep };

// About a minute: the loops come in one by one, the sweep and a SWEV preset
// lead into a breakdown without drums, everything comes back with an echo
// and the crossfader moving, and the parts leave until drums and bass end it.
std::vector<Cue> Performance()
{
    return {
        {0, Deck(kDrums)},          {4, Deck(kBass)},          {8, Deck(kChords)},
        {12, Deck(kPercussion)},    {16, Deck(kLead)},         {20, Crossfader(60)},
        {22, Crossfader(100)},      {24, Deck(kSweep)},        {24, SwevOn(kTunnelPreset)},
        {25, Pad(100, 200)},        {26, Pad(400, 300)},       {27, Pad(700, 500)},
        {28, SwevOff()},            {28, Deck(kSweep)},        {30, Deck(kDrums)},
        {30, Deck(kPercussion)},    {34, Deck(kDrums)},        {34, Deck(kPercussion)},
        {36, SwevOn(kDubDelayPreset)}, {38, Pad(300, 700)},    {40, SwevOff()},
        {40, Crossfader(150)},      {42, Crossfader(190)},     {44, Crossfader(100)},
        {44, Deck(kLead)},          {48, Deck(kChords)},       {50, Deck(kSweep)},
        {54, Deck(kSweep)},         {56, Deck(kPercussion)},
    };
}
constexpr double kEndSecond = 60;

// The demo tracks as the studio loads them, named by the paths they keep
// beside the mix.
std::string LoadDecks(CSong& song, const std::string& root)
{
    const std::vector<DemoLoop>& loops = DemoLoops();
    for (size_t i = 0; i < loops.size(); ++i) {
        CTrk* track = new CTrk;
        const std::string path = root + "/Tracks/Demo/" + loops[i].fileStem + ".trk";
        std::string error = LoadArchiveFile(path, [&](CArchive& ar) { track->Serialize(ar); });
        if (error.empty()) {
            track->SetPathName((std::string("C:\\Velmaro\\Tracks\\Demo\\") + loops[i].fileStem + ".trk").c_str());
            if (song.LoadTrackOnDeck(track, kDemoDecks[i], 1) != 0)
                error = "cannot put " + path + " on a deck";
            else
                continue;
        }
        delete track;
        return error;
    }
    return "";
}

void Perform(CSong& song, CSynth& synth)
{
    song.SetSynth(&synth);
    song.m_modeBits = kModeRecord | kModeEffectAutomation;
    song.StartPlayback(kInputNone, 0, 0xFFFFFFFF, 0);
    Performer performer(song);
    for (const Cue& cue : Performance()) {
        performer.RunTo(static_cast<DWORD>(cue.second * 1000));
        cue.act(performer, song);
    }
    performer.RunTo(static_cast<DWORD>(kEndSecond * 1000));
    performer.Key(kInputEnd, kInputPress);
    performer.RunFor(20);
    performer.Key(kInputEnd, kInputRelease);
    performer.RunFor(50);
    song.Stop();
    performer.RunFor(50);
}

// Saves the mix with its tracks beside it, as "Save Tracks with Mix File"
// does: the deck paths become relative, so the mix opens from any folder.
std::string Save(CSong& song, const std::string& root)
{
    const std::string mixes = root + "/Mixes/";
    std::string failure = MakeFolder(mixes);
    if (!failure.empty())
        return failure;
    g_SongServices.saveTrackFileAs = [&](CTrk& track, const CString& path, float, BOOL) {
        const std::string name(track.GetFileName().GetString());
        (void)path;
        failure = StoreArchiveFile(mixes + name, [&](CArchive& ar) { track.Serialize(ar); });
        return failure.empty() ? 0 : -1;
    };
    song.m_title = "Demo Mix";
    song.m_mixPath = kDemoMixWindowsPath;
    song.m_prefs.m_saveTracksWithMix = 1;
    if (song.SaveTracksWithMix() != 0)
        return failure.empty() ? "cannot save the demo tracks beside the mix" : failure;
    return StoreArchiveFile(root + "/" + kDemoMix, [&](CArchive& ar) { song.Serialize(ar); });
}

}  // namespace

std::string WriteDemoMix(const std::string& root)
{
    OfflineStudio session(root);
    if (!session.Ready())
        return "no memory for the song";
    std::unique_ptr<CSong> song(new CSong);
    std::string error = LoadDecks(*song, root);
    if (error.empty()) {
        Perform(*song, session.Synth());
        if (!song->GetSession(0).HasContent())
            error = "the performance recorded nothing";
    }
    if (error.empty())
        error = Save(*song, root);
    session.Synth().StopAll();
    song.reset();
    if (error.empty())
        error = WriteMixPicture(root + "/" + kDemoMixPicture);
    return error;
}

}  // namespace content
