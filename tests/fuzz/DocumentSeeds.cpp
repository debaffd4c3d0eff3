/*
 * Builds the seeds in memory by filling small model objects and running their own store code, then
 * files the bytes under a target name and a seed name. DocumentSeedFiles passes one vector through
 * four builders, which append to it in turn. Objects with a Serialize method go through
 * StoredBytes, while the skin, picture, help and trailer seeds are put together as plain byte
 * strings. The track builder also depends on the global g_pCurrentPool, which has to point at a
 * live pool while tracks are built and stored and is put back afterwards.
 */
#include "DocumentSeeds.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "Bmp.h"
#include "Canvas.h"
#include "Kdf.h"
#include "common/TrackInfoBlock.h"
#include "fxoffline/DSPEffect.h"
#include "fxoffline/DSPPreset.h"
#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "mixer/VGlobal.h"
#include "model/DirectionTrack.h"
#include "model/KorvelEvent.h"
#include "model/MemMidiFile.h"
#include "model/Performance.h"
#include "model/Preferences.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/SessionEventType.h"
#include "model/Trk.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Store(const std::function<void(CArchive&)>& store) { return StoredBytes(store); }

// Events go in by ascending time, between the Reset that starts the pattern and the FinishTrack
// that closes it.
void WriteNotes(CMemMidiFile& pattern, BYTE key)
{
    pattern.Reset(0, 1, TICKS_PER_BEAT);
    // The cast on key + 4 is needed because the sum is an int, which a braced BYTE array would
    // refuse as narrowing. Key 60 gives a second note on 64.
    const BYTE on[3] = {0x90, key, 120}, off[3] = {0x80, key, 64}, on2[3] = {0x90, BYTE(key + 4), 90};
    pattern.WriteEvent(0, on);
    pattern.WriteEvent(240, on2);
    pattern.WriteEvent(470, off);
    pattern.WriteEvent(1900, off);
    pattern.FinishTrack();
}

// A track of its own pool: a two-note pattern in both parts and one sample
// (two, a stereo pair, when `stereo`), with swing, an offset and information.
std::unique_ptr<CTrk> SeedTrack(bool stereo, const char* information)
{
    std::unique_ptr<CTrk> track(new CTrk);
    // Zero means success. A failure returns before the pool is switched, so there is nothing to
    // restore, and the unique_ptr frees the track.
    if (track->CreateEmpty(1 << 20) != 0)
        return nullptr;
    // The track's own pool is made current while its patterns and samples are filled, then the
    // caller's pool is put back. A return added between the two would leave the global pointing
    // into this track.
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = track->GetPool();
    WriteNotes(*track->GetTriggerPart()->GetPattern(), 60);
    // Takes the length from the pattern, so it has to follow WriteNotes.
    track->GetTriggerPart()->SetLoopLengthFromPattern();
    track->GetTriggerPart()->SetDirectionMode(2);
    WriteNotes(*track->GetAccompaniment()->GetPattern(), 48);
    track->GetAccompaniment()->SetLoopLengthFromPattern();
    std::vector<SHORT> pcm(600);
    // A sine of peak 9000 at 0.06 radians a sample: about 105 samples a cycle, near 421 Hz at
    // 44100, so 600 samples hold between five and six cycles.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(std::lround(9000 * std::sin(i * 0.06)));
    // Both sides get the same samples and key range; only the source name tells left from right.
    for (int side = 0; side < (stereo ? 2 : 1); ++side) {
        CSample* sample = new CSample;
        sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
        sample->SetKeyRange(36, 84);
        std::snprintf(sample->m_source, sizeof sample->m_source, "%s", side == 0 ? "seed.left" : "seed.right");
        track->GetSamples().Add(sample);
    }
    g_pCurrentPool = previous;
    track->SetSwing(70);
    track->SetTimeOffset(-120);
    if (information)
        track->SetInformation(ScrambleTrackInfo(information).c_str());
    return track;
}

// The palette is built from the finished picture, and only depth 8 passes it on; any other depth
// gets a null palette.
Bytes Bmp(int width, int height, int depth)
{
    skin::Canvas art(width, height, skin::Rgb{40, 90, 200});
    art.Fill(skin::RectAt(1, 1, width / 2, height / 2), skin::Rgb{250, 10, 10});
    std::vector<const skin::Canvas*> pictures{&art};
    skin::Palette palette(pictures);
    return skin::EncodeBmp(art, depth, depth == 8 ? &palette : nullptr);
}

// Adds up to eleven seeds: three tracks under three targets each, and a trigger pattern for the
// two tracks without information. If the pool cannot be reserved, no seeds are added.
void TrackSeeds(std::vector<DocumentSeed>& seeds)
{
    CVGlobal pool;
    pool.SetQuiet(TRUE);
    if (!pool.ReserveMemoryPool(16 << 20))
        return;
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &pool;
    struct Kind {
        const char* name;
        bool stereo;
        const char* information;
    };
    for (const Kind& k : {Kind{"mono", false, nullptr}, Kind{"stereo-pair", true, nullptr},
                          Kind{"with-information", false, "T=Seed~A=Artist~V=604"}}) {
        // SeedTrack puts back the pool it found, so the local pool is current again when the track
        // is stored. The track dies at the end of each pass, before that pool is freed.
        std::unique_ptr<CTrk> track = SeedTrack(k.stereo, k.information);
        if (!track)
            continue;
        const Bytes bytes = Store([&](CArchive& ar) { track->Serialize(ar); });
        // The three targets start from identical bytes.
        for (const char* target : {"track_file", "track_play", "track_trailer"})
            seeds.push_back({target, k.name, bytes});
        if (k.information == nullptr) {
            seeds.push_back({"pattern_record", std::string("trigger-") + k.name,
                             Store([&](CArchive& ar) { track->GetTriggerPart()->Serialize(ar); })});
        }
    }
    // The global must stop pointing at the local pool before that pool is freed and goes out of
    // scope.
    g_pCurrentPool = previous;
    pool.FreeMemoryPool();
}

void SettingsSeeds(std::vector<DocumentSeed>& seeds)
{
    CPerformance performance;
    seeds.push_back({"performance_settings", "defaults", Store([&](CArchive& ar) { performance.Serialize(ar); })});
    CPreferences prefs;
    seeds.push_back({"preferences", "defaults", Store([&](CArchive& ar) { prefs.Serialize(ar); })});

    // Clearing in the destructor empties the list of the events allocated below on every way out,
    // including an exception while storing.
    struct OwnedList : CSessionList {
        ~OwnedList() override { Clear(); }
    } list;
    // The events are added in ascending time, from 0 to 1440, and the end marker comes after the
    // last of them.
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 128.0));
    list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(0x103)));
    list.AddTail(new CKorvelEvent(480, SessionEventType::Crossfader, 0, WORD(150)));
    list.AddTail(new CKorvelEvent(960, SessionEventType::Volume, 3, WORD(40)));
    list.AddTail(new CKorvelEvent(1440, SessionEventType::DeckState, 0, WORD(0x100)));
    list.AppendEndMarker();
    seeds.push_back({"performance_list", "four-events", Store([&](CArchive& ar) { list.Serialize(ar); })});

    for (WORD type : {WORD(1), WORD(5), WORD(12)}) {
        CDSPEffect effect;
        effect.SetType(type);
        seeds.push_back({"fx", "type" + std::to_string(type), Store([&](CArchive& ar) { effect.Serialize(ar); })});
    }
    CDSPPreset chain;
    // Each slot gets a different type, one above its index: slot 0 holds type 1.
    for (int slot = 0; slot < CDSPPreset::kSlots; ++slot) {
        CDSPEffect effect;
        effect.SetType(static_cast<WORD>(slot + 1));
        chain.SetEffect(slot, effect);
    }
    seeds.push_back({"mfx", "five-effects", Store([&](CArchive& ar) { chain.Serialize(ar); })});
}

void PictureSeeds(std::vector<DocumentSeed>& seeds)
{
    // A few small items of each depth in the skin container.
    for (int depth : {8, 24}) {
        // Widths run from 8 to 11, so the padding that brings BMP rows to a multiple of four bytes
        // takes each value from 0 to 3 at both depths.
        std::vector<skin::KdfItem> items;
        for (int n = 0; n < 4; ++n)
            items.push_back({"item" + std::to_string(n), 10 * n, 5 * n, Bmp(8 + n, 6 + n, depth)});
        seeds.push_back({"skin_file", "small-" + std::to_string(depth), skin::WriteKdf(items)});
    }
    // Picture records: place, then the BMP file.
    Bytes records;
    for (int depth : {8, 24}) {
        const Bytes bmp = Bmp(9, 7, depth);
        const WORD place[2] = {12, 34};
        // The two words are copied as they lie in memory, four bytes with no gap before the BMP;
        // on a little-endian machine they are 12, 0, 34, 0.
        records.insert(records.end(), reinterpret_cast<const uint8_t*>(place), reinterpret_cast<const uint8_t*>(place) + 4);
        records.insert(records.end(), bmp.begin(), bmp.end());
    }
    seeds.push_back({"picture_record", "two-records", records});
}

void TextSeeds(std::vector<DocumentSeed>& seeds)
{
    // The first record ends its lines with \r\n and the second with \n, so the seed holds both
    // line endings.
    const std::string help =
        "\"Deck 1\"\r\nDeck one (keys)\r\nPress to play.\r\nHold to loop.\r\n#E#\r\n"
        "\"Tempo\"\nTempo\nDrag up or down.\n#E#\n";
    seeds.push_back({"help_file", "two-records", Bytes(help.begin(), help.end())});
    const std::string block = ScrambleTrackInfo("T=Title~A=Artist~P=picture.bmp~W=http://example.com~V=604");
    seeds.push_back({"track_info", "scrambled", Bytes(block.begin(), block.end())});
    const std::string plain = "T=Title~A=Artist~V=604";
    seeds.push_back({"track_info", "plain", Bytes(plain.begin(), plain.end())});
    const std::string stored = TrackInfoStoredValue(block);
    // Five fixed bytes stand ahead of the stored form of the scrambled block, so this seed holds a
    // tail with no track before it.
    Bytes tail = {8, 0, 1, 2, 3};
    tail.insert(tail.end(), stored.begin(), stored.end());
    seeds.push_back({"track_trailer", "trailer-only", tail});
}

}  // namespace

// Exceptions from the store callback pass through to the caller. A callback that writes nothing
// gives an empty vector.
std::vector<uint8_t> StoredBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // Closing flushes what the archive still buffers; without it the length taken below could
        // miss the last bytes.
        ar.Close();
    }
    std::vector<uint8_t> bytes(file.GetLength());
    // Storing leaves the file position at the end, so it is moved back before reading.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::vector<DocumentSeed> DocumentSeedFiles()
{
    std::vector<DocumentSeed> seeds;
    TrackSeeds(seeds);
    SettingsSeeds(seeds);
    PictureSeeds(seeds);
    TextSeeds(seeds);
    return seeds;
}
