#pragma once
// A recorded performance: CKorvelEvent records in tick order with one play
// cursor, playback into the song, the list's record in the mix file, and
// the editing passes, ramps and quantize of the performance editor.
#include "mfc/Lists.h"
#include "model/KorvelEvent.h"

#include <functional>
#include <vector>

class CSessionEventTarget;

// The song whose decks the queries and passes look at (set by the current
// song; without one every deck counts as empty).
extern CSessionEventTarget* g_pSessionSong;

// The state of a whole performance at one tick.
struct TrackStateRecord {
    SHORT state[16];
    SHORT volume[16];
    SHORT pan[16];
    SHORT transpose[16];
    float tempo;
    DWORD tick;
    SHORT scratchMode[2];  // 2 after a ScratchStart, 0 after a ScratchRelease
    double scratchSpeed[2];
    SHORT scratchStart[2];
    SHORT crossfader;

    TrackStateRecord() { Reset(); }
    void Reset();
    BOOL IsValidFor(DWORD t) const { return tempo > 0.0f && tick == t; }
};

// A set of decks: one value per deck, tested as 0 / non-zero (or exactly 1
// where a pass says so).
typedef SHORT DeckFlags[16];

class CSessionList : public CObList {
    DECLARE_SERIAL(CSessionList)
public:
    enum { kAllDecks = 16 };
    enum { kEndMarkerGap = 10 };
    enum RecordIndex { kRangeStart = 0, kRangeEnd = 1, kBeforeStart = 2, kAfterEnd = 3, kQueryCache = 4 };

    CSessionList();
    // Frees the nodes only: owners Clear() first.
    ~CSessionList() override = default;

    // ---- the list itself ----
    void Clear();
    BOOL HasContent() const;
    BOOL IsBlank() const { return !HasContent(); }
    static BOOL IsDeckEventType(WORD type) { return ::IsDeckEventType(type); }
    BOOL HasDeckEvents(int deck) const;
    BOOL UsesSeveralTracks() const;
    void CopyFrom(const CSessionList& other);
    WORD DeleteRange(DWORD from, DWORD to);
    void DeleteAt(POSITION position);
    POSITION FindFirstActionEvent() const;
    void SeekTick(DWORD tick);
    // mode 1 starts the scan at the first action event; before 1 goes in
    // front of events of the same tick, 0 behind them.
    POSITION InsertSorted(CKorvelEvent* event, int mode, int before);
    DWORD GetEndTick() const;
    void RemoveEndMarkers();
    std::vector<CKorvelEvent*> DetachEndMarkers();
    void ReattachEndMarkers(std::vector<CKorvelEvent*>& markers);
    static void DeleteEvents(std::vector<CKorvelEvent*>& events);
    void AppendEndMarker();
    BOOL SetStartTempo(float bpm);
    void ClearStopAtEnd() { m_stopAtEnd = 0; }
    LONG TickToMilliseconds(DWORD tick);
    double GetLengthSeconds(float startTempo) const;
    DWORD GetRenderSize(float startTempo, DWORD sampleRate, WORD channels, BOOL sixteenBit) const;
    void SwapPlatters();

    // ---- playback ----
    void ApplyStateAt(CSessionEventTarget& song, DWORD tick);
    BOOL PlayUntil(CSessionEventTarget& song, DWORD tick, SHORT maxCount);

    // Events, then WORD version (2). Version 1 lists are brought up to date.
    void Serialize(CArchive& ar) override;
    void UpgradeVersion1();

    CKorvelEvent* GetCurrent() const { return m_current; }
    BOOL IsLoaded() const { return m_loaded; }
    BOOL IsModified() const { return m_modified; }
    void SetModified(BOOL modified) { m_modified = modified; }
    BOOL GetStopAtEnd() const { return m_stopAtEnd; }
    CKorvelEvent* EventAt(POSITION position) const { return static_cast<CKorvelEvent*>(GetAt(position)); }
    TrackStateRecord& Record(int index) { return m_records[index]; }

    // ---- queries ----
    void GetDeckStateAt(int deck, WORD& word, DWORD tick);
    void GetVolumeAt(int deck, SHORT& value, DWORD tick);
    void GetPanAt(int deck, SHORT& value, DWORD tick);
    void GetTransposeAt(int deck, SHORT& value, DWORD tick);
    void GetTempoAt(float& bpm, DWORD tick);
    void GetCrossfaderAt(SHORT& position, DWORD tick);
    void ComputeStateAt(DWORD tick, TrackStateRecord& record);

    // ---- single inserts ----
    void InsertStateEvent(int deck, WORD word, DWORD tick);
    void InsertTransposeEvent(int deck, SHORT value, DWORD tick);
    void InsertPanEvent(int deck, SHORT value, DWORD tick);
    void InsertVolumeEvent(int deck, SHORT value, DWORD tick);
    void InsertScratchEvent(int scratchDeck, int mode, WORD word, DWORD tick);
    void InsertScratchMoveEvent(int scratchDeck, double speed, DWORD tick);
    void InsertCrossfaderEvent(SHORT position, DWORD tick);
    void InsertCrossfaderFromRecord(DWORD tick, const TrackStateRecord& record);
    void InsertScratchStartsFromRecord(DWORD tick, const TrackStateRecord& record);
    void InsertScratchReleasesFromRecord(DWORD tick, const TrackStateRecord& record);
    void InsertRecordControls(int deck, DWORD tick, const TrackStateRecord& record);
    void InsertRecordState(int deck, DWORD tick, const TrackStateRecord& record);
    void InsertRecordStateForDecks(const DeckFlags flags, DWORD tick, const TrackStateRecord& record);

    // ---- range deletions ----
    void DeleteTypeRange(int deck, DWORD from, DWORD to, WORD type);
    void DeleteTransposeRange(int deck, DWORD from, DWORD to);
    void DeleteCrossfaderRange(DWORD from, DWORD to);
    void DeleteReservedRange(DWORD from, DWORD to);
    void DeleteScratchRange(DWORD from, DWORD to);

    // ---- extract, paste, shift, merge, clean-up ----
    void ExtractRange(int deck, CSessionList* destination, DWORD from, DWORD to, BOOL cut, BOOL closeGap,
                      BOOL rebase);
    void CutRange(int deck, CSessionList* destination, DWORD from, DWORD to) {
        ExtractRange(deck, destination, from, to, 1, 0, 1);
    }
    void CutRangeClosingGap(int deck, CSessionList* destination, DWORD from, DWORD to) {
        ExtractRange(deck, destination, from, to, 1, 1, 1);
    }
    void CutRangeKeepTimes(int deck, CSessionList* destination, DWORD from, DWORD to) {
        ExtractRange(deck, destination, from, to, 1, 0, 0);
    }
    void CutRangeClosingGapKeepTimes(int deck, CSessionList* destination, DWORD from, DWORD to) {
        ExtractRange(deck, destination, from, to, 1, 1, 0);
    }
    void CopyRangeKeepTimes(int deck, CSessionList* destination, DWORD from, DWORD to) {
        ExtractRange(deck, destination, from, to, 0, 0, 0);
    }
    void ExtractRangeForDecks(const DeckFlags flags, CSessionList* destination, DWORD from, DWORD to, BOOL cut,
                              BOOL closeGap, BOOL rebase);
    void CutRangeForDecks(const DeckFlags flags, CSessionList* destination, DWORD from, DWORD to) {
        ExtractRangeForDecks(flags, destination, from, to, 1, 0, 1);
    }
    void ShiftDeckEvents(int deck, DWORD from, DWORD delta);
    void ShiftFlaggedDeckEvents(const DeckFlags flags, DWORD from, DWORD delta);
    void RebaseTo(DWORD tick);
    void RetargetDeckEvents(int deck);
    void PasteAt(int deck, CSessionList* source, DWORD at, DWORD to, BOOL insert);
    void PasteDeckEvents(int deck, CSessionList* source, DWORD offset, DWORD to);
    void PasteDecksAt(const DeckFlags flags, CSessionList* source, DWORD at, DWORD to, BOOL insert);
    void PasteFlaggedDeckEvents(const DeckFlags flags, CSessionList* source, DWORD offset, DWORD to);
    void PasteScratchEvents(CSessionList* source, DWORD offset);
    void PasteReservedEvents(CSessionList* source, DWORD offset);
    void PasteCrossfaderEvents(CSessionList* source, DWORD offset);
    void PasteMasterGainEvents(CSessionList* source, DWORD offset);
    // The source's events of one deck, at their own ticks.
    void CopyDeckEventsFrom(CSessionList* source, int deck);
    void ReplaceRange(int deck, CSessionList* source, DWORD from, DWORD to);
    void MergeFrom(int deck, CSessionList* source, DWORD offset);
    void CleanUpStateEvents(int deck);
    void CleanUpStateEventsForDecks(const DeckFlags flags);

    // ---- ramps and quantize ----
    void RampVolume(int deck, DWORD from, DWORD to, signed char start, signed char end);
    void RampPan(int deck, DWORD from, DWORD to, signed char start, signed char end);
    void RampTranspose(int deck, DWORD from, DWORD to, SHORT start, SHORT end);
    void RampTempo(DWORD from, DWORD to, float start, float end);
    void SetInitialTempo(float bpm);
    void Quantize(int deck, DWORD from, DWORD to, DWORD grid, int unused = 0);

private:
    void Insert(DWORD tick, WORD type, int deck, WORD state, int mode, int before);
    void InsertValue(DWORD tick, WORD type, int deck, double value, int mode, int before);
    // A copy at a new tick for MergeSorted; end markers are not copied, so no
    // pass can carry one into the middle of a performance.
    static void CopyEvent(const CKorvelEvent& event, DWORD tick, std::vector<CKorvelEvent*>& copies);
    // Takes the events (in any order) into the list in one pass: in tick
    // order, each behind the events of its tick already there.
    void MergeSorted(std::vector<CKorvelEvent*>& events);
    // Takes an event out of the list without deleting it.
    CKorvelEvent* DetachAt(POSITION position);
    void ForEachDeck(int deck, void (CSessionList::*pass)(int));
    void ShiftEvents(const std::function<bool(const CKorvelEvent&)>& selected, DWORD from, DWORD delta);
    void CopyEventsFrom(CSessionList* source, DWORD offset, const std::function<bool(const CKorvelEvent&)>& selected);
    // The value of the last event of a type and deck at or before a tick.
    BOOL FindLastValue(WORD type, int deck, DWORD tick, SHORT& value);
    // A deck's volume, pan or transpose at a tick: from the query cache when
    // it holds that tick, else from the last event of the type.
    void GetControlAt(WORD type, SHORT (TrackStateRecord::*control)[16], int deck, SHORT& value, DWORD tick);
    // Deletes the events in [from, to] that match, from the first action
    // event on, with the end marker taken off first and put back last.
    void DeleteInRange(DWORD from, DWORD to, const std::function<bool(const CKorvelEvent&)>& match);
    // allDecks: one step of an extract of every deck.
    void ExtractOneDeck(int deck, CSessionList* destination, DWORD from, DWORD to, BOOL cut, bool allDecks);
    void CleanUpPass(int deck);
    void RampControl(int deck, DWORD from, DWORD to, signed char start, signed char end, WORD type);
    void TransposeStateAfter(int deck, DWORD tick, SHORT transpose, int before);
    void DispatchDeckState(CSessionEventTarget& song, const CKorvelEvent& event);
    void DispatchScratchSetting(CSessionEventTarget& song, const CKorvelEvent& event);
    void Dispatch(CSessionEventTarget& song, const CKorvelEvent& event, DWORD tick);

    WORD m_version = 2;
    BOOL m_loaded = 1;
    POSITION m_cursor = nullptr;
    CKorvelEvent* m_current = nullptr;
    BOOL m_stopAtEnd = 1;
    BOOL m_modified = 0;
    TrackStateRecord m_records[5];
};
