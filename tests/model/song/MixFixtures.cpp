/*
 * Builds the bytes of mix documents in older layouts, so the tests can feed them to the song's
 * reader. OldMix and LegacyMix write the fields one by one in file order, and Stored turns that
 * writing into a byte vector through an in-memory archive. The nested objects are written by their
 * own Serialize methods, so a change to one of those changes these documents too. The odd values
 * planted among the zeros are what the tests look for after reading.
 */
#include "MixFixtures.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "mfc/Archive.h"
#include "mfc/MemFile.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/BreakTrack.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/MidiDelay.h"
#include "model/Preferences.h"
#include "model/Sample.h"
#include "model/SessionList.h"
#include "model/Trk.h"

namespace mixfixtures {

std::vector<BYTE> Stored(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // Closing flushes the archive's buffer into the file; the length taken below would
        // otherwise miss the last bytes.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end, so reading must start over from the front.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Writes the layout for the version in the low byte. Below 27 the high byte is the deck count:
// 0x0814 is version 20 with 8 decks, while 27 and up always have 16. extraValue is used by version
// 32 alone, and the embedded tracks by version 100 alone; they are only written here and stay the
// caller's.
std::vector<BYTE> OldMix(WORD versionWord, DWORD extraValue, CTrk* embedded, CTrk* embeddedSecond)
{
    const WORD v = versionWord & 0xFF;
    const int decks = v >= 27 ? 16 : versionWord >> 8;
    return Stored([&](CArchive& ar) {
        // The type of each operand sets how many bytes are written, so the casts and suffixes here
        // are part of the layout.
        ar << versionWord << CString("Old") << CString("assoc") << 100.0f;
        ar << BYTE(0) << BYTE(0) << BYTE(1) << BYTE(1) << WORD(4) << WORD(0) << 0.0f << BYTE(80) << BYTE(64);
        ar << WORD(480) << CString("C:\\Mixes\\") << CString() << CString() << 0;
        for (int d = 0; d < decks; ++d) {
            // Deck 0 always names a track; deck 1 does so only when version 100 carries a second
            // one. The other decks get empty names and neutral values.
            const bool track = d == 0 || (d == 1 && v == 100 && embeddedSecond);
            ar << (track ? CString("a.trk") : CString()) << (track ? CString("C:\\T\\a.trk") : CString());
            ar << SHORT(0) << 0.0 << 1.0 << 1.0 << 1.0 << 0 << 0 << 0 << 0;
            ar << BYTE(track ? 22 : 64) << BYTE(track ? 33 : 75) << WORD(50) << DWORD(0);
            if (v != 27 && v != 28)
                ar << 0;
            if (v < 27 || v > 29)
                ar << DWORD(track ? 960 : 0);
            if (v == 32)
                ar << extraValue;
            CTrk* carried = d == 0 ? embedded : embeddedSecond;
            if (v == 100 && track && carried)
                carried->Serialize(ar);
            // Version 27 has none of this block. The others hold 256 doubles and 25 words per
            // deck, 2098 bytes, and some add an empty string array.
            if (v != 27) {
                for (int i = 0; i < 256; ++i)
                    ar << (i == 250 ? 1234.0 : 0.0);
                for (int i = 0; i < 25; ++i)
                    ar << WORD(0);
                if (v >= 31 || v < 27)
                    CStringArray().Serialize(ar);
            }
        }
        CSessionList performance;
        performance.Serialize(ar);
        CMidiDelay delay;
        delay.Serialize(ar);
        // Rows are values and columns are the eight snapshots. These versions number the values
        // differently: the tests expect row 76 (97) to arrive as value 140 and row 28 (55) as
        // value 60.
        if (v >= 27 && v <= 34) {
            const int count = v == 34 ? 84 : 79;
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 8; ++k)
                    ar << SHORT(i == 76 ? 97 : i == 28 ? 55 : i == 0 ? 0x100 : 0);
        } else {
            // Here the rows already have the current numbering, so 97 sits in row 140 itself.
            // Versions 11 to 26 and those above 34 have twelve snapshots, the rest eight.
            const bool twelve = (v >= 11 && v <= 26) || v > 34;
            for (int i = 0; i < 148; ++i)
                for (int k = 0; k < (twelve ? 12 : 8); ++k)
                    ar << SHORT(i == 140 ? 97 : 0);
        }
        CPreferences prefs;
        prefs.m_fadeOutAtEnd = 1;
        prefs.SerializeV6(ar);
        ar << 0 << WORD(0xFFFF) << DWORD(0) << DWORD(0xFFFFFFFF);
        CRealTimeDSPPresets bank;
        bank.Serialize(ar);
        if (v >= 33 || v < 27)
            for (int d = 0; d < decks; ++d)
                ar << 0 << 1 << 1 << 120.0f << 4;
        if (v >= 34 || v < 27)
            ar << 1;
        if (v < 27 || v >= 100)
            ar << CString("overdub.wav") << CString() << 1.0 << 1.0 << 1.0 << 0.0 << DWORD(0) << DWORD(0) << CString();
        if (v >= 12 && v <= 26)
            for (int i = 0; i < 4; ++i)
                ar << CString("Platter");
    });
}

namespace {

// A one-note pattern (note on at 0, off at 479) on a channel.
void WriteNote(CTrack& part, BYTE channel, BYTE key)
{
    // Events go in by rising time and the track is finished after the last one. The channel is
    // merged into the status byte, so channel 1 gives 0x91 and 0x81; it must stay within 0 to 15.
    CMemMidiFile* pattern = part.GetPattern();
    pattern->Reset(0, 1, TICKS_PER_BEAT);
    const BYTE on[3] = {BYTE(0x90 | channel), key, 100}, off[3] = {BYTE(0x80 | channel), key, 64};
    pattern->WriteEvent(0, on);
    pattern->WriteEvent(479, off);
    pattern->FinishTrack();
    part.SetChannel(channel);
}

// Makes a short sine whose pitch rises with the key, so samples for different keys differ in
// content. It answers to that single key on one channel, and the caller owns it.
CSample* NewSample(BYTE channel, BYTE key)
{
    std::vector<SHORT> pcm(1500);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<SHORT>(std::lround(6000 * std::sin(i * (0.03 + key * 0.0005))));
    CSample* sample = new CSample;
    sample->SetPcm16(pcm.data(), static_cast<DWORD>(pcm.size()), 44100);
    sample->SetKeyRange(key, key);
    sample->SetMidiChannel(channel);
    return sample;
}

// A picture record: its place and a 1 x 1 two-colour .bmp image.
void WritePicture(CArchive& ar, bool damaged)
{
    ar << WORD(10) << WORD(20);
    // File header 14, info header 40, two palette entries of 4 bytes each, and one pixel row
    // padded to 4 bytes: 66 in all, with the pixels at offset 62.
    BYTE image[14 + 40 + 8 + 4] = {'B', 'M'};
    const DWORD total = sizeof image, headerSize = 40, one = 1, offset = 14 + 40 + 8;
    std::memcpy(image + 2, &total, 4);
    std::memcpy(image + 10, &offset, 4);
    std::memcpy(image + 14, &headerSize, 4);
    std::memcpy(image + 18, &one, 4);  // width
    std::memcpy(image + 22, &one, 4);  // height
    image[26] = 1;                     // planes
    image[28] = 1;                     // bits per pixel
    image[54 + 4] = 0xFF;              // second colour: blue
    // Only the signature is spoiled; the record keeps its length, so everything after it stays in
    // place.
    if (damaged)
        image[1] = 'X';
    ar.Write(image, sizeof image);
}

}  // namespace

// The version word changes nothing but the first two bytes; the rest depends on the layout flags
// alone.
std::vector<BYTE> LegacyMix(WORD versionWord, const LegacyLayout& layout)
{
    return Stored([&](CArchive& ar) {
        ar << versionWord;
        CTrack playerA;
        WriteNote(playerA, 0, 64);
        playerA.Serialize(ar);
        CBreakTrack steps;
        steps.Serialize(ar);
        struct Deck { const char* name; BYTE channel, key; };
        // Decks 0 and 2 play the same key on the same channel, so both need one sample and the
        // reader has to copy it. The tests expect "username" to count as no name: that deck
        // becomes "Old Mix1".
        const Deck played[3] = {{"Groove", 0, 60}, {"username", 1, 62}, {"Twin", 0, 60}};
        for (int d = 0; d < 16; ++d) {
            CTrack pattern;
            std::unique_ptr<CDirectionTrack> direction(new CDirectionTrack);
            if (d < 3) {
                WriteNote(*direction, played[d].channel, played[d].key);
                direction->SetName(played[d].name);
            } else {
                direction->SetChannel(BYTE(d));
            }
            pattern.Serialize(ar);
            direction->Serialize(ar);
        }
        CTrack playerB;
        playerB.Serialize(ar);

        CObArray samples;
        std::unique_ptr<CTrack> foreign(new CTrack);
        // Channel and key of each sample. The first two serve the decks, the third the note in
        // playerA, and no part plays the last, so the reader should drop it.
        const BYTE keys[4][2] = {{0, 60}, {1, 62}, {0, 64}, {9, 70}};
        for (int i = 0; i < 4; ++i) {
            if (layout.foreignSample && i == 1)
                samples.Add(foreign.get());
            else if (layout.repeatedSample && i == 1)
                samples.Add(samples[0]);
            else
                samples.Add(NewSample(keys[i][0], keys[i][1]));
        }
        samples.Serialize(ar);
        // The array holds plain pointers, so the samples are freed here once written. The foreign
        // track belongs to its unique_ptr, and a repeated entry is samples[0] again, which must
        // not be deleted twice.
        for (int i = 0; i < samples.GetSize(); ++i)
            if (samples[i] != foreign.get() && !(layout.repeatedSample && i == 1))
                delete samples[i];
        CMidiDelay delay;
        delay.m_length = 24.0f;
        delay.Serialize(ar);

        // Numbers the pictures across both loops: 0 to 132 in the first, then two per group up to
        // 180. Picture 140 is thus the second one of group 3, as 133 + 2 * 3 + 1 = 140.
        int picture = 0;
        for (int i = 0; i < 133; ++i)
            WritePicture(ar, picture++ == layout.damagedPicture);
        for (int group = 0; group < 24; ++group) {
            WritePicture(ar, picture++ == layout.damagedPicture);
            WritePicture(ar, picture++ == layout.damagedPicture);
            ar << WORD(1) << WORD(2) << WORD(3) << WORD(4);
        }
        // The title and tempo come after the pictures in this layout, so a reader stopped by a
        // damaged picture never reaches them.
        ar << CString("Old Mix") << CString("assoc") << 96.0f;
        ar << BYTE(0) << BYTE(0) << BYTE(1) << BYTE(1) << WORD(4) << WORD(0) << 0.0f;
    });
}

}  // namespace mixfixtures
