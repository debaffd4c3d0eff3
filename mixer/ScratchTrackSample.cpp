// Which sample of the track under a deck a scratch plays: the one whose
// note is nearest to where the track's loop is now.
#include <vector>

#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/DirectionTrack.h"
#include "model/MemMidiFile.h"
#include "model/Sample.h"
#include "model/Trk.h"

namespace {

// Longest loop (beats) whose notes are searched; longer loops take the first sample.
constexpr short kLongestSearchedLoop = 32;

// Key of the note-on nearest to the tick (the first of equally near ones),
// read from a copy of the pattern so the playing pattern keeps its place;
// -1 when the pattern has no note-on.
int NearestNoteKey(CMemMidiFile& pattern, DWORD tick)
{
    const DWORD saved = pattern.GetPosition();
    std::vector<BYTE> bytes(pattern.GetDataSize());
    pattern.SeekToBegin();
    const UINT read = pattern.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    pattern.Seek(static_cast<LONG>(saved), CFile::begin);
    CMemMidiFile copy;
    copy.Attach(bytes.data(), read);
    int key = -1;
    DWORD best = 0xFFFFFFFF;
    if (copy.Rewind() == 0) {
        DWORD at = 0;
        BYTE message[3] = {};
        while (copy.ReadEventBytes(at, message) == 0) {
            if ((message[0] & 0xF0) != 0x90)
                continue;
            const DWORD distance = at > tick ? at - tick : tick - at;
            if (distance < best) {
                best = distance;
                key = message[1] & 0x7F;
            }
        }
    }
    copy.Detach();
    return key;
}

}  // namespace

const CSample* CScratchController::PickSample(CTrk& track, DWORD time) const
{
    const CSample* first = track.GetSample(0);
    const int count = track.GetSampleCount();
    if (count == 1 || (count == 2 && first && first->m_stereo && first->m_pPartner))
        return first;
    const short loopBeats = track.GetLoopBeats();
    // A loop under one beat has no place to search in.
    if (loopBeats < 1 || loopBeats > kLongestSearchedLoop)
        return first;
    CDirectionTrack* trigger = track.GetTriggerPart();
    CMemMidiFile* pattern = trigger ? trigger->GetPattern() : nullptr;
    if (!pattern)
        return nullptr;
    const int key = NearestNoteKey(*pattern, time % (DWORD(loopBeats) * 480));
    if (key < 0 || !g_pSynth)
        return nullptr;
    return g_pSynth->GetSample(track.GetDeck(), key);
}
