// Track settings, names, cloning and the effect store.
#include <functional>
#include <memory>

#include "TrackTestSupport.h"
#include "mfc/Exceptions.h"
#include "model/DirectionTrack.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

// Exercises CTrk in memory, without track files on disk: settings and their limits, path names,
// the loaded state, cloning and the effect slots. EmptyTrack and AddSample build a track by hand,
// and the tests then change it and look at what reached its samples and its trigger and
// accompaniment parts. Some state outlives a single track: the auto-pan direction is shared, and
// the renderer and saver hooks stay set until the test that set them clears them.
class TrkTest : public tracktest::PoolTest {
protected:
    // EXPECT is used because the ASSERT macros of gtest return without a value, which does not
    // compile in a function that returns one. A failed CreateEmpty is therefore reported and the
    // test goes on.
    std::unique_ptr<CTrk> EmptyTrack()
    {
        std::unique_ptr<CTrk> t(new CTrk);
        EXPECT_EQ(t->CreateEmpty(1 << 20), 0);
        return t;
    }
    // Adds a sample of 100 frames and returns a pointer that callers use but must not delete,
    // since the track's list still holds it. The track's own pool is current while the sample is
    // made, and the previous one is put back so that later work does not land in this track's
    // pool. Base pan 99 is the middle, 0 and 198 are the two sides.
    CSample* AddSample(CTrk& t, BYTE basePan)
    {
        CVGlobal* previous = g_pCurrentPool;
        g_pCurrentPool = t.GetPool();
        CSample* s = new CSample;
        std::vector<SHORT> pcm(100, 7);
        EXPECT_TRUE(s->SetPcm16(pcm.data(), 100, 44100));
        s->m_basePan = basePan;
        t.GetSamples().Add(s);
        g_pCurrentPool = previous;
        return s;
    }
};

TEST_F(TrkTest, SettingsAreClamped)
{
    auto t = EmptyTrack();
    CSample* s = AddSample(*t, 99);
    // Decks are held to 0 to 15, and the sample's synthesizer channel has to follow each change.
    struct { int in; WORD deck; } decks[] = {{-3, 0}, {40, 15}, {7, 7}};
    for (auto c : decks) {
        t->SetDeck(c.in);
        EXPECT_EQ(t->GetDeck(), c.deck);
        EXPECT_EQ(s->GetSynthChannel(), c.deck);
    }
    // The MIDI channel wraps where the deck stops at its limit: 18 becomes 18 - 16 = 2, in the
    // samples and in both parts.
    t->SetMidiChannel(18);
    EXPECT_EQ(s->GetMidiChannel(), 2);
    EXPECT_EQ(t->GetTriggerPart()->GetChannel(), 2);
    EXPECT_EQ(t->GetAccompaniment()->GetChannel(), 2);

    t->SetVolume(130);
    EXPECT_EQ(t->GetVolume(), 100);
    EXPECT_EQ(t->GetLevel(), 100);
    t->SetSwing(120);
    EXPECT_EQ(t->GetSwing(), 100);
    EXPECT_EQ(t->GetTriggerPart()->GetSwing(), 100);

    // A high end below the low end is raised to it, so 5 and -30 give 5 and 5. With no width left,
    // PickRandomPitch changes nothing: the transpose stays 3 and does not become 5.
    t->SetRandomPitchRange(5, -30);
    EXPECT_EQ(t->GetRandomPitchLow(), 5);
    EXPECT_EQ(t->GetRandomPitchHigh(), 5);
    t->SetTranspose(3);
    t->PickRandomPitch();
    EXPECT_EQ(t->GetTranspose(), 3);
    t->SetRandomPitchRange(-30, 2);
    EXPECT_EQ(t->GetRandomPitchLow(), -24);
    // The picks are random, so the loop checks the bounds and not single results.
    for (int i = 0; i < 50; ++i) {
        t->PickRandomPitch();
        ASSERT_GE(t->GetTranspose(), -24);
        ASSERT_LE(t->GetTranspose(), 2);
    }

    // At 480 ticks a beat, 120 bpm is 2 x 480 = 960 ticks a second, or 0.96 a millisecond. The
    // whole-number form is scaled by 256: 0.96 x 256 = 245.76, cut to 245.
    t->SetTempo(120.0f);
    EXPECT_FLOAT_EQ(t->GetTicksPerMillisecond(), 0.96f);
    EXPECT_EQ(t->GetTicksPerMillisecond88(), 245);
    EXPECT_DOUBLE_EQ(CTrk::RatioToSemitones(1.0), 0.0);
    // Half the ratio counts as 12 semitones up: the result grows as the ratio falls.
    EXPECT_NEAR(CTrk::RatioToSemitones(0.5), 12.0, 1e-6);
}

TEST_F(TrkTest, PanOfMonoAndStereoSamples)
{
    auto t = EmptyTrack();
    CSample* mono = AddSample(*t, 99);
    CSample* left = AddSample(*t, 0);
    CSample* right = AddSample(*t, 198);
    left->m_stereo = 1;
    left->m_pPartner = right;
    // Base pans of 0 to 198 are brought to 0 to 127 before the track's pan is added as an offset
    // from 63: 99 x 127 / 198 = 63.5, cut to 63.
    t->SetPan(100);
    EXPECT_EQ(mono->m_pan, 100);    // 63 + 100 - 63
    EXPECT_EQ(left->m_pan, 37);     // 0 + 100 - 63
    EXPECT_EQ(right->m_pan, 127);   // 127 + 100 - 63 = 164, clamped

    // Auto-pan: one direction for all tracks, turned at the ends.
    t->SetAutoPanStep(10);
    // Starting at an end fixes the direction, so the result does not depend on what an earlier
    // test left in the shared state.
    t->SetPan(0);
    t->StepAutoPan();  // at 0 the shared direction turns up
    EXPECT_EQ(t->GetPan(), 10);
    // 125 + 10 would be 135: the pan stops at 127 and turns, so the next step gives 127 - 10 =
    // 117.
    t->SetPan(125);
    t->StepAutoPan();
    EXPECT_EQ(t->GetPan(), 127);
    t->StepAutoPan();
    EXPECT_EQ(t->GetPan(), 117);
    t->SetAutoPanStep(200);
    EXPECT_EQ(t->GetAutoPanStep(), 127);
}

TEST_F(TrkTest, PathNamesAndTitles)
{
    // The title ends at the last dot, so an inner dot is kept. A name with no dot has an empty
    // title, and a path with no folder gives a lone backslash, not an empty string.
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
        const char* title;
    } cases[] = {
        {"C:\\Tracks\\Funk.loop.trk", "C:\\Tracks\\", "Funk.loop.trk", "Funk.loop"},
        {"NoFolder.trk", "\\", "NoFolder.trk", "NoFolder"},
        {"C:\\Tracks\\nodot", "C:\\Tracks\\", "nodot", ""},
    };
    // One track takes all the paths in turn, so a folder or title left over from the row before
    // would show.
    CTrk t;
    for (const Case& c : cases) {
        t.SetPathName(c.path);
        EXPECT_EQ(t.GetFolder(), CString(c.folder)) << c.path;
        EXPECT_EQ(t.GetFileName(), CString(c.file)) << c.path;
        EXPECT_EQ(t.GetTitle(), CString(c.title)) << c.path;
    }
    t.SetPathName("C:\\Tracks\\a.trk");
    // A new title rewrites the path as well: the folder and the extension stay, and the name
    // between them changes.
    t.SetTitle("Groove");
    EXPECT_EQ(t.GetPathName(), CString("C:\\Tracks\\Groove.trk"));
}

// "Loaded" is one fact: whatever changed it, the state bit the song and the
// recorder read, the track's emptiness, a copy of the track and whether a
// trigger starts the trigger part all tell the same.
TEST_F(TrkTest, LoadedIsOneFactForTheStateBitAndTheDeckOperations)
{
    // A version word of 99, low byte first, with nothing after it: the read has to fail on the
    // version itself.
    const std::vector<BYTE> wrongVersion = {99, 0};
    struct Case {
        const char* name;
        std::function<void(CTrk&)> change;
        bool loaded;
    } cases[] = {
        {"made empty", [](CTrk&) {}, true},
        {"cleared", [](CTrk& t) { t.ClearLoaded(); }, false},
        {"state reset", [](CTrk& t) { t.ResetState(); }, false},
        {"cleared, then set", [](CTrk& t) { t.ClearLoaded(); t.SetLoaded(); }, true},
        {"a read that failed",
         [&](CTrk& t) {
             EXPECT_EQ(tracktest::LoadCause(wrongVersion, [&](CArchive& ar) { t.Serialize(ar); }),
                       CArchiveException::badSchema);
         },
         false},
    };
    for (const Case& c : cases) {
        auto t = EmptyTrack();
        c.change(*t);
        EXPECT_EQ(bool(t->IsLoaded()), c.loaded) << c.name;
        // IsEmpty means not loaded, not without samples: a track fresh from CreateEmpty has no
        // samples and still answers false.
        EXPECT_EQ(bool(t->IsEmpty()), !c.loaded) << c.name;
        EXPECT_EQ((t->GetStateWord() & 0x100) != 0, c.loaded) << c.name;
        // A copy (the clipboard's, a render's) is as loaded as its source.
        const std::unique_ptr<CTrk> copy(t->Clone());
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(bool(copy->IsLoaded()), c.loaded) << c.name;
        // The copy was taken before any trigger, so whether it plays depends on its own loaded
        // state and not on a playing state copied from the source.
        copy->Trigger();
        EXPECT_EQ(bool(copy->IsPlaying()), c.loaded) << c.name;
        t->Trigger();
        EXPECT_EQ(bool(t->IsPlaying()), c.loaded) << c.name;
        t->PressKey();
        EXPECT_EQ(bool(t->IsKeyHeld()), c.loaded) << c.name;
        t->Stop();
        EXPECT_FALSE(t->IsPlaying()) << c.name;
    }
}

TEST_F(TrkTest, CloneCopiesPartsSamplesAndPairs)
{
    auto t = EmptyTrack();
    CSample* left = AddSample(*t, 0);
    CSample* right = AddSample(*t, 198);
    left->m_stereo = 1;
    left->m_pPartner = right;
    t->SetTempo(133.0f);
    t->SetDeck(4);
    TrackEffectSlot echo;
    echo.type = 3;
    echo.name = "Echo";
    echo.values[0] = 0.25;
    t->AddEffect(echo);
    std::unique_ptr<CTrk> c(t->Clone());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetSampleCount(), 2);
    EXPECT_NE(c->GetPool(), t->GetPool());
    EXPECT_NE(c->GetSample(0), left);
    // The pair has to point inside the clone. A partner pointer copied as it is would still lead
    // to the original's sample, which is gone after the reset below.
    EXPECT_EQ(c->GetSample(0)->m_pPartner, c->GetSample(1));
    EXPECT_EQ(c->GetSample(1)->GetSynthChannel(), 4);
    EXPECT_FLOAT_EQ(c->GetTempo(), 133.0f);
    EXPECT_TRUE(c->IsLoaded());
    TrackEffectSlot back;
    ASSERT_EQ(c->GetEffect(0, back), 1);
    EXPECT_EQ(back.type, 3);
    EXPECT_DOUBLE_EQ(back.values[0], 0.25);
    // A new track's 23 empty names come first: the name follows them.
    ASSERT_EQ(c->GetEffectNames().GetSize(), 24);
    EXPECT_EQ(c->GetEffectNames()[23], CString("Echo"));
    EXPECT_EQ(c->GetEffectCount(), 1);
    // Deleting the original leaves the clone whole.
    t.reset();
    EXPECT_EQ(c->GetSample(1)->GetSampleCount(), 100u);
}

TEST_F(TrkTest, EffectStore)
{
    CTrk t;
    TrackEffectSlot effect;
    effect.type = 5;
    effect.name = "Flange";
    // Each parameter gets a value of its own, so the 3.5 read back from values[3] also shows that
    // the order is kept.
    for (int p = 0; p < 6; ++p) {
        effect.values[p] = p + 0.5;
        effect.units[p] = 2;
        effect.minimums[p] = -1;
        effect.maximums[p] = 10;
        effect.kinds[p] = 1;
    }
    // A new track keeps its 23 empty names: the first effect's name sits at 23.
    ASSERT_EQ(t.AddEffect(effect), 1);
    TrackEffectSlot got;
    ASSERT_EQ(t.GetEffect(0, got), 1);
    EXPECT_EQ(got.type, 5);
    // The name is looked up by slot number: slot 0 finds the empty name at index 0, while Flange
    // sits at 23. ClearEffects drops the empty names too, so afterwards slot 7 finds its own name.
    EXPECT_TRUE(got.name.IsEmpty());

    t.ClearEffects();
    EXPECT_FALSE(t.HasEffects());
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(t.AddEffect(effect), 1);
    EXPECT_EQ(t.AddEffect(effect), 0);  // a ninth is refused
    EXPECT_EQ(t.GetEffectCount(), 8);
    ASSERT_EQ(t.GetEffect(7, got), 1);
    EXPECT_EQ(got.name, CString("Flange"));
    EXPECT_DOUBLE_EQ(got.values[3], 3.5);
    EXPECT_DOUBLE_EQ(got.maximums[5], 10.0);
    // Slot 21 is the last that can be read; from 22 on the answer is 0.
    EXPECT_EQ(t.GetEffect(22, got), 0);

    // An empty slot reads as zeros with control kind 2 and clears its values.
    t.ClearEffects();
    t.AddEffect(effect);
    t.AddEffect(effect);
    // Value 95 belongs to slot 3, which the two effects leave empty. GetEffect is no pure read
    // here: asking for the empty slot also wipes its stored values, as the last check of this
    // block shows.
    t.SetEffectValue(95, 9.0);
    ASSERT_EQ(t.GetEffect(3, got), 1);
    EXPECT_EQ(got.type, 0);
    EXPECT_DOUBLE_EQ(got.kinds[0], 2.0);
    EXPECT_DOUBLE_EQ(got.values[0], 0.0);
    EXPECT_DOUBLE_EQ(t.GetEffectValue(95), 0.0);

    // Slots 8 to 21 have a type word (a file can set it) but no stored
    // parameters: they read as the type without parameters, never from
    // past the value store.
    for (int i = 0; i < CTrk::kEffectValues; ++i)
        t.SetEffectValue(i, 7.0);
    // With 7 in the whole store, a read that strayed into it would show 7 instead of 0. The slots
    // tried are the first and last without parameters and one between.
    for (int slot : {8, 15, 21}) {
        t.SetEffectType(slot, 4);
        ASSERT_EQ(t.GetEffect(slot, got), 1) << slot;
        EXPECT_EQ(got.type, 4);
        for (int p = 0; p < 6; ++p) {
            EXPECT_DOUBLE_EQ(got.values[p], 0.0) << slot;
            EXPECT_DOUBLE_EQ(got.maximums[p], 0.0) << slot;
        }
    }
    EXPECT_DOUBLE_EQ(t.GetEffectValue(255), 7.0);  // and nothing is cleared
}

TEST_F(TrkTest, ApplyEffectsRendersAndSavesNumberedFiles)
{
    CTrk t;
    TrackEffectSlot effect;
    effect.type = 1;
    t.ClearEffects();
    t.AddEffect(effect);
    t.AddEffect(effect);
    t.AddEffect(effect);
    std::vector<int> rendered;
    std::vector<std::string> saved;
    // This hook and the saver below hold references to rendered and saved, so both must be cleared
    // before the test returns. The checks in between are EXPECT, which never leave the function
    // early.
    SetTrackEffectRenderer([&](const TrackEffectSlot& e, CTrk&, float) {
        rendered.push_back(e.type);
        return true;
    });
    SetTrackSaver([&](CTrk& track) { saved.push_back(track.GetPathName().GetString()); });
    t.SetPathName("C:\\Tracks\\a.trk");
    // Starting at index 1 leaves out the first of the three effects. Files are numbered index + 1,
    // so indexes 1 and 2 give 2.trk and 3.trk. The track carries the new path during the save and
    // has its own back afterwards.
    EXPECT_EQ(t.ApplyEffects(0.0f, "C:\\Out\\", 1), 1);
    EXPECT_EQ(rendered.size(), 2u);
    EXPECT_EQ(saved, (std::vector<std::string>{"C:\\Out\\2.trk", "C:\\Out\\3.trk"}));
    EXPECT_EQ(t.GetPathName(), CString("C:\\Tracks\\a.trk"));
    EXPECT_EQ(t.GetEffectCount(), 3);

    // A renderer that answers false makes ApplyEffects answer 0.
    SetTrackEffectRenderer([](const TrackEffectSlot&, CTrk&, float) { return false; });
    EXPECT_EQ(t.ApplyEffects(0.0f, "", -1), 0);
    SetTrackEffectRenderer(nullptr);
    SetTrackSaver(nullptr);
}

}  // namespace
