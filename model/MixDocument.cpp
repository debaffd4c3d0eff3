// The mix document (.mix / .plt): version 35 written, versions 1-35 and
// 100 read (1 and 9 by the legacy reader). Floats are stored as their IEEE bit pattern, which is what
// the DWORD operator of the original layout carried.
#include <cstring>

#include "mfc/Archive.h"
#include "mfc/Exceptions.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/DirectionTrack.h"
#include "model/MidiDelay.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"

namespace {
// A version word opens the document and picks the reader. Outside the legacy layout one body
// routine runs header, decks, first session, MIDI delay, snapshots and tail, in the same order for
// storing and loading. It puts no length or tag before a section, so each version branch must
// consume exactly what that version holds, or everything after it is misread. The header has to
// come first, because its folder, path mode and tempo are used to load the deck tracks. A body
// that throws leaves the document marked as not read.
constexpr WORD kWrittenVersion = 35;
constexpr int kEffectReattackEntry = 250;

bool IsReadableVersion(WORD v)
{
    return (v >= 1 && v <= 35) || v == 100;
}

// Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole string. Only the last dot
// counts: "C:\mixes\a.b.mix" becomes "a.b".
CString NameBetweenSlashAndDot(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// The deck record's values, read before a track exists to take them.
struct DeckRecord {
    CString name, path;
    SHORT transpose = 0;
    double options[4] = {0.0, 1.0, 1.0, 1.0};
    int flags[4] = {0, 0, 1, 0};
    BYTE pan = 64, level = 75;
    WORD swing = 50;
    DWORD timeOffset = 0;
    int stopLetsRing = 1;
    DWORD loopLength = 0;
    DWORD extraValue = 0;
};
}

BOOL CSong::IsArchiveLoading(CArchive& ar)
{
    return ar.IsLoading();
}

void CSong::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_fileVersion = kWrittenVersion;
        m_deckCount = kDecks;
        // 35 is 0x0023, so the high byte goes out as 0. That is harmless because the reader
        // ignores the count from version 27 on.
        ar << kWrittenVersion;
        SerializeBody(ar);
        return;
    }
    m_documentRead = 0;
    WORD word = 0;
    ar >> word;
    // For example, 0x081A is version 26 with 8 decks.
    const WORD version = word & 0xFF;
    const bool legacy = version == 1 || version == 9;
    // The low byte is the version, the high byte the deck count; the oldest
    // layout has no count (it holds every deck), and from version 27 on the
    // count is always 16.
    int decks = word >> 8;
    if (legacy || version >= 27)
        decks = kDecks;
    // The count later bounds loops over per-deck arrays, so 0 or anything above kDecks is refused
    // before the body is read.
    if (!IsReadableVersion(version) || decks < 1 || decks > kDecks)
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_fileVersion = version;
    m_deckCount = static_cast<SHORT>(decks);
    m_reading = 1;
    try {
        if (legacy)
            SerializeLegacy(ar);
        else
            SerializeBody(ar);
    } catch (...) {
        // Cleared on failure too, so the song does not stay in the reading state once the
        // exception has left.
        m_reading = 0;
        throw;
    }
    m_reading = 0;
}

void CSong::SerializeHeader(CArchive& ar, WORD version)
{
    const CString none;
    if (ar.IsStoring()) {
        ar << m_title << m_associatedName << m_baseTempo;
        ar << m_reservedByte1 << m_reservedByte2 << m_sampleLengthMode << m_reservedByte3;
        ar << m_beatsPerBar << m_extraLoopBars << m_reservedFloat << m_reservedByte4 << m_reservedByte5;
        // The two empty strings hold the places of the extra track's name and path, which the
        // reader still expects. With both empty it loads no extra track.
        ar << m_ticksPerQuarter << m_folder << none << none << m_relativePaths;
        return;
    }
    (void)version;
    float tempo = 120.0f;
    ar >> m_title >> m_associatedName >> tempo;
    // Upper case makes the test below match ".mid" in any spelling; the name is also kept that
    // way.
    m_associatedName.MakeUpper();
    if (m_associatedName.GetLength() >= 4 && m_associatedName.Right(4) == ".MID" && g_SongServices.messageBox)
        g_SongServices.messageBox(
            597,
            "A Standard MIDI file was associated with this mix file, but\nthis version of Korvel does not support "
            "this feature.  Only\nthe .trk files (if any) associated with this mix will be loaded.\"");
    // A stored tempo outside the clock's range is brought into it.
    m_tempo = m_baseTempo = BoundedTempo(tempo);
    ar >> m_reservedByte1 >> m_reservedByte2 >> m_sampleLengthMode >> m_reservedByte3;
    ar >> m_beatsPerBar >> m_extraLoopBars >> m_reservedFloat >> m_reservedByte4 >> m_reservedByte5;
    ar >> m_ticksPerQuarter;
    m_tempoFixed = m_divisionTaken = 1;
    CString extraName, extraPath;
    ar >> m_folder >> extraName >> extraPath >> m_relativePaths;
    // The configured folder replaces the stored one. This must happen before relative paths are
    // built, here and for each deck.
    if (!g_SongServices.mixFolder.IsEmpty())
        m_folder = g_SongServices.mixFolder;
    // Folder and name are joined as they are, so m_folder must already end in a separator.
    if (m_relativePaths == 1 && !extraName.IsEmpty())
        extraPath = m_folder + extraName;
    if (!extraPath.IsEmpty()) {
        // A track named by an old header is loaded but installed nowhere.
        CString found;
        if (g_SongServices.findMissingTrack && g_SongServices.findMissingTrack(extraPath, found) == 1)
            extraPath = found;
        CTrk* extra = g_SongServices.loadTrack ? g_SongServices.loadTrack(extraPath) : nullptr;
        if (!extra && g_SongServices.reportTrackLoadFailure)
            g_SongServices.reportTrackLoadFailure(extraPath);
        delete extra;
    }
}

void CSong::SerializeDeckEffects(CArchive& ar, CTrk* track, WORD version, DWORD extraValue)
{
    // Version 27 has no effect block; reading one here would eat into the next deck's record.
    if (version == 27)
        return;
    if (ar.IsStoring()) {
        // The re-attack window travels in the effect store, also when the
        // effects themselves are left out, so a reload keeps it.
        const double window = track->GetTriggerPart() ? track->GetTriggerPart()->GetReattackWindow() : 0;
        track->SetEffectValue(kEffectReattackEntry, window);
        for (int i = 0; i < CTrk::kEffectValues; ++i)
            ar << (m_saveTrackEffects || i == kEffectReattackEntry ? track->GetEffectValue(i) : 0.0);
        for (int i = 0; i < CTrk::kEffectTypes; ++i)
            ar << (m_saveTrackEffects ? track->GetEffectType(i) : WORD(0));
        track->GetEffectNames().Serialize(ar);
        return;
    }
    // Everything is read into locals first: a deck without a track still has its block in the
    // archive, and the read position must get past it.
    double values[CTrk::kEffectValues];
    WORD types[CTrk::kEffectTypes];
    for (double& v : values)
        ar >> v;
    for (WORD& t : types)
        ar >> t;
    CStringArray names;
    // Versions 27 to 30 hold no names. For 28 to 30 the list stays empty, and the track's own
    // names are still cleared below.
    if (version >= 31 || version < 27)
        names.Serialize(ar);
    if (!track)
        return;
    for (int i = 0; i < CTrk::kEffectValues; ++i)
        track->SetEffectValue(i, values[i]);
    for (int i = 0; i < CTrk::kEffectTypes; ++i)
        track->SetEffectType(i, types[i]);
    track->GetEffectNames().RemoveAll();
    for (int i = 0; i < names.GetSize(); ++i)
        track->GetEffectNames().Add(names[i]);
    CDirectionTrack* direction = track->GetTriggerPart();
    // Type entry 23 tells where the re-attack window is kept: 0 means value entry 250, 1 means
    // type entry 22.
    m_effectVersion = types[23];
    if (direction) {
        const double entry = values[kEffectReattackEntry];
        // The bounds keep the conversion to DWORD defined: negative values, 2^32 and above, and
        // NaN all fail the test and leave the window as it was, as does 1234.0.
        if (m_effectVersion == 0 && entry != 1234.0 && entry >= 0.0 && entry < 4294967296.0)
            direction->SetReattackWindow(static_cast<DWORD>(entry));
        else if (m_effectVersion == 1) {
            direction->SetReattackWindow(types[22]);
            // Both entries are cleared once the window has moved to the trigger part. The next
            // save then stores 0 in entry 23, and the reload takes the window from value entry
            // 250.
            track->SetEffectType(22, 0);
            track->SetEffectType(23, 0);
        }
        // Version 32 carries the window in the deck record. It comes last so that it overrides
        // either of the choices above.
        if (version == 32)
            direction->SetReattackWindow(extraValue);
    }
    // Effects are applied only after values, types, names and window are in place, with the tempo
    // and folder the header supplied.
    if (track->HasEffects())
        track->ApplyEffects(m_tempo, m_folder, -1);
}

void CSong::SerializeDeck(CArchive& ar, int deck, WORD version)
{
    if (ar.IsStoring()) {
        CTrk* track = m_decks[deck];
        const bool empty = IsDeckTrackEmpty(deck);
        CDirectionTrack* direction = track->GetTriggerPart();
        // An empty deck is stored with empty name and path, which makes the reader load nothing.
        // Its other fields are still written, so every deck record has the same layout.
        ar << (empty ? CString() : track->GetFileName()) << (empty ? CString() : track->GetPathName());
        ar << track->GetTranspose() << track->GetLoadOption(0) << track->GetLoadOption(1);
        ar << (m_saveTrackEffects ? track->GetLoadOption(2) : 1.0) << (m_saveTrackEffects ? track->GetLoadOption(3) : 1.0);
        for (int i = 0; i < CTrk::kLoadOptions; ++i)
            ar << track->GetLoadFlag(i);
        ar << track->GetPan() << track->GetLevel() << track->GetSwing() << static_cast<DWORD>(track->GetTimeOffset());
        ar << (direction ? direction->GetStopLetsRing() : 1) << (direction ? direction->GetLoopLength() : DWORD(0));
        SerializeDeckEffects(ar, track, version, 0);
        return;
    }
    DeckRecord r;
    ar >> r.name >> r.path >> r.transpose;
    for (double& option : r.options)
        ar >> option;
    for (int& flag : r.flags)
        ar >> flag;
    ar >> r.pan >> r.level >> r.swing >> r.timeOffset;
    // The offset is stored unsigned and the cast brings back its sign: 0xFFFFFFFF is -1. The check
    // comes before a track exists, so there is nothing to free when it throws.
    if (!IsBelievableTimeOffset(static_cast<LONG>(r.timeOffset)))
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    // The fields depend on the version: 29 has the ring flag but no loop length, 30 has both, and
    // 32 alone adds the extra value.
    if (version != 27 && version != 28)
        ar >> r.stopLetsRing;
    if (version < 27 || version > 29)
        ar >> r.loopLength;
    if (version == 32)
        ar >> r.extraValue;
    if (m_relativePaths == 1 && !r.name.IsEmpty())
        r.path = m_folder + r.name;
    CTrk* track = nullptr;
    if (!r.path.IsEmpty()) {
        if (m_songUI)
            m_songUI->ShowTrackName(NameBetweenSlashAndDot(r.path));
        CString found;
        // Among the readable versions only 100 gets here. Its track lies inside the archive and
        // must be consumed before the effect block; the other versions only name a track file.
        if (version > 99) {
            track = new CTrk;
            if (!track) AfxThrowMemoryException();
            try {
                track->Serialize(ar);
            } catch (...) {
                delete track;
                throw;
            }
        } else if (g_SongServices.findMissingTrack && g_SongServices.findMissingTrack(r.path, found) == 1) {
            r.path = found;
            if (g_SongServices.loadTrackEx)
                track = g_SongServices.loadTrackEx(r.path, m_trackLoadFlag, r.options[2], r.options[3], r.flags[2],
                                                   r.flags[3], m_tempo, static_cast<float>(r.options[0]));
            if (!track && g_SongServices.reportTrackLoadFailure)
                g_SongServices.reportTrackLoadFailure(r.path);
        }
    }
    if (track) {
        for (int i = 0; i < CTrk::kLoadOptions; ++i) {
            track->SetLoadOption(i, r.options[i]);
            track->SetLoadFlag(i, r.flags[i]);
        }
        track->SetVolume(r.level);
        track->SetPan(r.pan);
        track->SetTranspose(r.transpose);
        track->SetSwing(r.swing);
        track->SetTimeOffset(static_cast<LONG>(r.timeOffset));
        // Versions without the ring flag or the loop length leave the track's own settings alone
        // instead of forcing the record's defaults on it.
        if (version != 27 && version != 28 && track->GetTriggerPart())
            track->GetTriggerPart()->SetStopLetsRing(r.stopLetsRing);
        if (version < 27 || version > 29) {
            // The stored length is in ticks; the integer division drops any part of a beat.
            track->SetLoopBeats(static_cast<WORD>(r.loopLength / TICKS_PER_BEAT));
            track->SetBeatSync(r.flags[0], m_tempo);
        }
    }
    // A truncated or damaged effect block must not lose the loaded track.
    try {
        SerializeDeckEffects(ar, track, version, r.extraValue);
    } catch (...) {
        delete track;
        throw;
    }
    if (track) {
        // Automatic panning is off while the finished track goes onto the deck, after its stored
        // pan was set above, and the song's setting is put back afterwards.
        const int autoPanning = m_prefs.m_autoPanning;
        m_prefs.m_autoPanning = 0;
        LoadTrackOnDeck(track, deck, 1);
        m_prefs.m_autoPanning = autoPanning;
    }
    if (m_songUI && m_songUI->m_room == kRoomRemixingStudio && !r.path.IsEmpty()) {
        // A named deck shows 9 when its track loaded and 8 when it did not; a deck without a path
        // keeps its display.
        m_songUI->SetTrackState(deck, track ? 9 : 8);
        if (track)
            m_songUI->DrawTrackLight2(deck);
        else
            m_songUI->DrawTrackLight8(deck);
    }
}

// A snapshot record of versions 27-34 in the current form.
static void ConvertOldSnapshot(const SHORT* old, SongSnapshot& s)
{
    SHORT* v = s.values;
    for (int i = 0; i < 16; ++i)
        v[i] = old[i];
    // Old entries 16 to 27 move to 32 to 43. The new entries 16 to 31 have no old counterpart and
    // keep what the reset gave them.
    for (int i = 0; i < 12; ++i)
        v[32 + i] = old[16 + i];
    v[140] = old[76];
    v[141] = old[77];
    v[142] = old[78];
    // Six old runs of 8 fill the first half of new groups spaced 16 apart, with the two runs of
    // each pair swapped: old 28-35 go to 60-67, while old 36-43 go to 44-51.
    for (int i = 0; i < 8; ++i) {
        v[60 + i] = old[28 + i];
        v[44 + i] = old[36 + i];
        v[92 + i] = old[44 + i];
        v[76 + i] = old[52 + i];
        v[124 + i] = old[60 + i];
        v[108 + i] = old[68 + i];
    }
}

void CSong::SerializeSnapshots(CArchive& ar, WORD version)
{
    if (ar.IsStoring()) {
        // Values are stored across the snapshots: value 0 of every snapshot, then value 1, and so
        // on. The reading loops must nest the same way.
        for (int i = 0; i < SongSnapshot::kValues; ++i)
            for (const SongSnapshot& s : m_snapshots)
                ar << s.values[i];
        return;
    }
    if (version >= 27 && version <= 34) {
        // Version 34 records have five more values. They are read to keep the position right, but
        // the conversion uses only entries 0 to 78.
        const int count = version == 34 ? 84 : 79;
        SHORT old[8][84] = {};
        for (int i = 0; i < count; ++i)
            for (auto& record : old)
                ar >> record[i];
        for (int k = 0; k < 8; ++k) {
            ResetSnapshot(m_snapshots[k], 0);
            ConvertOldSnapshot(old[k], m_snapshots[k]);
        }
        for (int k = 8; k < kSnapshots; ++k)
            ResetSnapshot(m_snapshots[k], 1);
        return;
    }
    // Versions 27 to 34 have returned above, so the short form here means version 10 or lower.
    // Those hold eight snapshots, and the ones from index 8 on keep their values.
    const bool twelve = (version >= 11 && version <= 26) || version > 34;
    for (int i = 0; i < SongSnapshot::kValues; ++i)
        for (int k = 0; k < (twelve ? kSnapshots : 8); ++k)
            ar >> m_snapshots[k].values[i];
}

void CSong::SerializeTail(CArchive& ar, WORD version)
{
    if (ar.IsStoring()) {
        CPreferences copy;
        copy.CopyFrom(m_prefs);
        copy.SerializeV6(ar);
        m_loopMixesValue = m_prefs.m_loopMixes;
        m_reservedDword1 = 0;
        ar << m_loopMixesValue << m_reservedWord << m_reservedDword1 << m_reservedDword2;
        if (g_pDSPPresets) {
            g_pDSPPresets->Serialize(ar);
        } else {
            // The reader expects a bank in every document, so without a global one a temporary
            // bank fills the place. Loading does the same to get past the stored bank.
            CRealTimeDSPPresets bank;
            bank.Serialize(ar);
        }
        for (int d = 0; d < kDecks; ++d)
            for (int k = 0; k < 5; ++k)
                ar << m_perDeckDialogValues[k][d];
        // Content in the first session switches the slot presets off, in the song itself as well
        // as in the file.
        if (m_sessions[0]->HasContent())
            m_useSlotPresets = 0;
        ar << m_useSlotPresets;
        return;
    }
    CPreferences stored;
    stored.Serialize(ar);
    // Only these four settings are taken from the stored preferences; the rest are dropped with
    // the local object.
    m_prefs.m_fadeOutAtEnd = stored.m_fadeOutAtEnd;
    m_prefs.m_waitForDownbeat = stored.m_waitForDownbeat;
    m_prefs.m_cutSamplesOnStop = stored.m_cutSamplesOnStop;
    m_prefs.m_autoPanning = stored.m_autoPanning;
    ar >> m_loopMixesValue;
    // 0xFFFF marks a mix without a loop setting of its own, so the user's preference is used if
    // there is one. Any other value is taken as it is.
    if (m_loopMixesValue == 0xFFFF) {
        if (g_pPreferences)
            m_prefs.m_loopMixes = g_pPreferences->m_userLoopMixes;
    } else {
        m_prefs.m_loopMixes = m_loopMixesValue;
    }
    ar >> m_reservedWord >> m_reservedDword1 >> m_reservedDword2;
    if (g_pDSPPresets) {
        g_pDSPPresets->Serialize(ar);
    } else {
        CRealTimeDSPPresets bank;
        bank.Serialize(ar);
    }
    // The loop runs over the document's own deck count, so with 8 decks the values of decks 8 and
    // up stay unchanged.
    if (version >= 33 || version < 27)
        for (int d = 0; d < m_deckCount; ++d)
            for (int k = 0; k < 5; ++k)
                ar >> m_perDeckDialogValues[k][d];
    if (version >= 34 || version < 27)
        ar >> m_useSlotPresets;
    // Version 100 shares these fields with the versions before 27, but not the platter names,
    // which only 12 to 26 have.
    if (version < 27 || version >= 100) {
        ar >> m_overdubPath >> m_legacyStrings[0];
        for (double& value : m_legacyDoubles)
            ar >> value;
        ar >> m_legacyDwords[0] >> m_legacyDwords[1] >> m_legacyStrings[1];
    }
    if (version >= 12 && version <= 26)
        for (CString& name : m_platterNames)
            ar >> name;
}

void CSong::SerializeBody(CArchive& ar)
{
    // When loading, Serialize must already have set m_fileVersion and m_deckCount from the version
    // word.
    const WORD version = ar.IsStoring() ? kWrittenVersion : m_fileVersion;
    const int decks = ar.IsStoring() ? kDecks : m_deckCount;
    if (ar.IsLoading()) {
        // The song takes the opened path only once the read succeeds: the
        // name shown is the file's being read.
        const CString readPath = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
        if (m_songUI)
            m_songUI->DrawTitleTextCentered(NameBetweenSlashAndDot(readPath.IsEmpty() ? m_mixPath : readPath));
        m_documentRead = 0;
        m_tempoIsDefault = 0;
    }
    SerializeHeader(ar, version);
    if (ar.IsLoading()) {
        if (g_SongServices.lightsOff)
            g_SongServices.lightsOff();
        if (m_songUI && m_songUI->m_room == kRoomRemixingStudio)
            m_songUI->ResetDisplayState();
    }
    for (int d = 0; d < decks; ++d)
        SerializeDeck(ar, d, version);
    if (ar.IsLoading() && g_SongServices.lightsOff)
        g_SongServices.lightsOff();
    m_sessions[0]->Serialize(ar);
    if (ar.IsLoading())
        m_hasPerformance = m_sessions[0]->HasContent();
    m_midiDelay.Serialize(ar);
    SerializeSnapshots(ar, version);
    SerializeTail(ar, version);
    if (ar.IsLoading()) {
        // Only a mix read to its end changes the studio's preferences.
        if (g_pPreferences)
            g_pPreferences->m_loopMixes = m_prefs.m_loopMixes;
        if (g_SongServices.endStatusAnimation)
            g_SongServices.endStatusAnimation();
        // Reached only when no section threw, so the mark stands for a complete read.
        m_documentRead = 1;
        m_modified = 0;
    }
}
