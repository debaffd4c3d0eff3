/*
 * Builds mix documents in memory and returns them as named byte strings. Current ones come from
 * storing a song, older ones from the fixture writers, which take a version word. All of it runs
 * while a quiet pool made for the purpose is the current one; the earlier pool is put back before
 * this one is freed. If the pool cannot be reserved, the result is empty.
 */
#include "MixSeeds.h"

#include <memory>

#include "mfc/Archive.h"
#include "mixer/VGlobal.h"
#include "model/KorvelEvent.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "tests/model/song/MixFixtures.h"

namespace {

std::vector<uint8_t> Bytes(const std::vector<BYTE>& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

// A current-version mix with a short performance and changed snapshots.
std::vector<BYTE> MixWithPerformance()
{
    CSong song;
    song.m_title = "Seed";
    song.SetTempo(128.0f);
    song.StoreSnapshot(song.m_snapshots[9]);
    CSessionList& list = song.GetSession(0);
    // Events are added in time order, 0 to 960, with the end marker last.
    list.AddTail(new CKorvelEvent(0, SessionEventType::Tempo, 128.0));
    list.AddTail(new CKorvelEvent(0, SessionEventType::DeckState, 0, WORD(0x103)));
    list.AddTail(new CKorvelEvent(480, SessionEventType::Crossfader, 0, WORD(150)));
    list.AddTail(new CKorvelEvent(960, SessionEventType::Volume, 3, WORD(40)));
    list.AppendEndMarker();
    return mixfixtures::Stored([&](CArchive& ar) { song.Serialize(ar); });
}

// A small track to carry inside a version-100 mix.
std::unique_ptr<CTrk> EmbeddedTrack()
{
    std::unique_ptr<CTrk> track(new CTrk);
    // Zero means success. On failure the caller leaves out only the seed that carries a track.
    if (track->CreateEmpty(1 << 20) != 0)
        return nullptr;
    track->SetTitle("inside");
    return track;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> MixSeedFiles()
{
    CVGlobal pool;
    pool.SetQuiet(TRUE);
    if (!pool.ReserveMemoryPool(16 << 20))
        return {};
    CVGlobal* previous = g_pCurrentPool;
    g_pCurrentPool = &pool;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    {
        // The scope ends the song and the embedded track before the pool is freed.
        CSong empty;
        seeds.emplace_back("v35-empty", Bytes(mixfixtures::Stored([&](CArchive& ar) { empty.Serialize(ar); })));
        seeds.emplace_back("v35-performance", Bytes(MixWithPerformance()));
        // Documents before version 27 name their deck count; small ones fit
        // the fuzzer's input length whole.
        for (WORD word : {WORD(0x1014), WORD(0x0214), WORD(0x0114), WORD(0x010C), WORD(27), WORD(28), WORD(29),
                          WORD(30), WORD(31), WORD(32), WORD(33), WORD(34)}) {
            // The low byte is the version and the high byte the deck count: 0x0214 becomes
            // "v20-2decks", while plain 27 has no deck count and becomes "v27".
            const int version = word & 0xFF, decks = word >> 8;
            seeds.emplace_back("v" + std::to_string(version) + (version < 27 ? "-" + std::to_string(decks) + "decks" : ""),
                               Bytes(mixfixtures::OldMix(word, 240)));
        }
        std::unique_ptr<CTrk> embedded = EmbeddedTrack();
        if (embedded)
            seeds.emplace_back("v100-embedded", Bytes(mixfixtures::OldMix(100, 0, embedded.get())));
        seeds.emplace_back("v1-legacy", Bytes(mixfixtures::LegacyMix(1)));
        seeds.emplace_back("v9-legacy", Bytes(mixfixtures::LegacyMix(9)));
    }
    g_pCurrentPool = previous;
    pool.FreeMemoryPool();
    return seeds;
}
