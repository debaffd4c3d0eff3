// The Editing Studio's edits of the recorded performance inside the cell
// selection: an undo stack of five whole copies, one clipboard, copy, cut,
// paste, the pan, pitch, volume and tempo ramps and quantize.
#include "app/WaitCursor.h"
#include "mixer/LockedDWordArray.h"
#include "mixer/RealTimeDSPPresets.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "rooms/EditorRoom.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "util/MessageBoxes.h"

#include <memory>

namespace {

// The edits work on session list 0 of the song. BeginEdit refuses while the song plays, and the
// edit then checks the selection, saves a whole copy with PushEditorUndo, changes the list and
// reloads the timeline. Copy and cut fill the clipboard that paste reads, including the effect
// automation, which is kept only when the whole mix was taken. With all lanes selected an edit
// makes one call with kAllDecks; otherwise it goes deck by deck. The snapshot has to come before
// the first change, because undo can only put back what was copied.
constexpr int kUndoSlots = 5;
// Passed where the list calls take a deck number, to mean the whole mix instead of one deck.
constexpr int kAllDecks = 16;

// The five lists are made once and then only copied into, so a push or an undo moves contents and
// never a pointer. Slots 0 to depth - 1 hold snapshots, oldest first, and slot depth is the next
// to be written.
struct UndoStack {
    std::unique_ptr<CSessionList> slots[kUndoSlots];
    int depth = 0;
    UndoStack()
    {
        for (auto& slot : slots) slot = std::make_unique<CSessionList>();
    }
};

// One clipboard serves the whole program. Copy and cut write the list, its length and the effects
// together, and paste depends on the three belonging to the same range.
struct Clipboard {
    CSessionList list;
    // In ticks. Paste adds it to the selection's start to find where the pasted range ends.
    DWORD length = 1920;
    // Empty after a copy or cut of single lanes; paste takes a size of 0 to mean that the
    // automation must be left alone.
    CLockedDWordArray effects;
    LONG startMs = 0, endMs = 0;
    DWORD pasteStart = 0, rangeStart = 0, rangeEnd = 0;
};

// The stack is built at the first call, not at program start, and lives until the program ends.
UndoStack& Undo()
{
    static UndoStack stack;
    return stack;
}

Clipboard& Clip()
{
    static Clipboard clipboard;
    return clipboard;
}

// Null without a song. The edits dereference the result unchecked because BeginEdit has already
// tested g_pSong.
CSessionList* SongList() { return g_pSong ? &g_pSong->GetSession(0) : nullptr; }

bool Playing() { return g_pSong && g_pSong->IsPlaying(); }

// False without a song, for a deck with no track object and for a track that is not loaded, so
// callers need no further test.
bool DeckHasTrack(int deck)
{
    const CTrk* track = g_pSong ? g_pSong->GetDeckTrack(deck) : nullptr;
    return track && track->IsLoaded();
}

void MarkModified()
{
    if (g_pSong) g_pSong->m_modified = 1;
}

// Each selected lane's deck in order.
template <typename F>
void ForEachSelectedDeck(F f)
{
    // The selection is kept by lane while the list works by deck, so each lane number goes through
    // InputToDeck first.
    for (int lane = 0; lane < editor::kLanes; ++lane)
        if (g_pEditorUI->LaneSelected(lane)) f(CSong::InputToDeck(lane));
}

// The range in milliseconds for the effect automation.
void RangeInMs(CSessionList& list, DWORD start, DWORD end)
{
    // The result goes into the clipboard's fields, not back to the caller. The ticks are converted
    // by the list because the effect presets work in milliseconds.
    Clip().startMs = list.TickToMilliseconds(start);
    Clip().endMs = list.TickToMilliseconds(end);
}

// A negative time becomes 0 before the cast; -5 would otherwise turn into 4294967291.
DWORD Ms(LONG ms) { return static_cast<DWORD>(ms < 0 ? 0 : ms); }

// The common start of every edit: stopped, the Select tool, a screen and a song.
bool BeginEdit()
{
    // A true answer promises both the screen and the song, which the edits then use without
    // further tests. The tool changes only after these checks, so a refused edit leaves it as it
    // was.
    if (!g_pEditorUI || !g_pSong || Playing()) return false;
    g_pEditorUI->SetTool(CEditorUI::kSelect);
    return true;
}

}  // namespace

CSessionList& EditorClipboardList() { return Clip().list; }
DWORD EditorClipLength() { return Clip().length; }
CLockedDWordArray& EditorEffectClipboard() { return Clip().effects; }
int EditorUndoDepth() { return Undo().depth; }

// Saves the list as it is now. With five held, slots 1 to 4 move down to 0 to 3, the oldest is
// lost, and the new copy goes into slot 4, leaving depth at 5 again.
void PushEditorUndo()
{
    CSessionList* list = SongList();
    if (!list) return;
    UndoStack& undo = Undo();
    if (undo.depth == kUndoSlots) {
        // The order must be ascending: each slot is read before the next pass overwrites it.
        // Downwards, slot 4 would spread through the whole stack.
        for (int i = 1; i < kUndoSlots; ++i) undo.slots[i - 1]->CopyFrom(*undo.slots[i]);
        undo.depth = kUndoSlots - 1;
    }
    undo.slots[undo.depth]->CopyFrom(*list);
    ++undo.depth;
}

void ClearEditorUndo()
{
    for (auto& slot : Undo().slots) slot->Clear();
    Clip().list.Clear();
}

// Besides emptying the slots this sets depth to 0, so that the next undo reports nothing left
// instead of copying an emptied slot over the mix. The clipboard's list goes too.
void ResetEditorUndo()
{
    ClearEditorUndo();
    Undo().depth = 0;
}

void EditorUndo(bool fromKey)
{
    UndoStack& undo = Undo();
    CSessionList* list = SongList();
    if (!list || !g_pEditorUI) return;
    if (undo.depth == 0) {
        // The two texts differ only by where the command came from: 430 for the key, 410 for the
        // button.
        MessageBoxById(fromKey ? 430 : 410);
        return;
    }
    g_pEditorUI->ClearSelection();
    // Depth points one past the newest copy, so it drops first: with depth 3, slot 2 is restored.
    // The present state is not saved anywhere, so an undo cannot itself be undone.
    --undo.depth;
    list->CopyFrom(*undo.slots[undo.depth]);
    TimelineReload(list);
}

// Leaves the mix unchanged and fills the clipboard, so it neither marks the song modified nor
// reloads the timeline.
void EditorCopy()
{
    if (!BeginEdit()) return;
    if (g_pEditorUI->CountSelectedLanes() == 0) {
        MessageBoxById(411);
        return;
    }
    Clipboard& clip = Clip();
    CSessionList& list = *SongList();
    const DWORD start = g_pEditorUI->RangeStart(), end = g_pEditorUI->RangeEnd();
    clip.rangeStart = start, clip.rangeEnd = end;
    clip.length = end - start;
    PushEditorUndo();
    clip.list.Clear();
    WaitCursor wait;
    if (g_pEditorUI->AllLanesSelected()) {
        list.ExtractRange(kAllDecks, &clip.list, start, end, 0, 0, 1);
        RangeInMs(list, start, end);
        // Automation belongs to the mix and not to one deck, so it is copied only on this
        // whole-mix path.
        if (g_pDSPPresets) g_pDSPPresets->CopyRecording(Ms(clip.startMs), Ms(clip.endMs), &clip.effects);
        return;
    }
    // The decks are copied with their original times, so events from different decks keep their
    // distance from each other. A single rebase to the range start then follows for the whole
    // list.
    ForEachSelectedDeck([&](int deck) { list.CopyRangeKeepTimes(deck, &clip.list, start, end); });
    clip.list.RebaseTo(start);
    // Drops what an earlier whole-mix copy left, which paste would otherwise put in together with
    // these lanes.
    clip.effects.RemoveAll();
}

// Takes the range out of the mix and into the clipboard. Cut mode 1 also closes the gap; any other
// mode leaves it open.
void EditorCut()
{
    if (!BeginEdit()) return;
    if (g_pEditorUI->CountSelectedLanes() == 0) {
        MessageBoxById(412);
        return;
    }
    Clipboard& clip = Clip();
    CSessionList& list = *SongList();
    const int mode = EditorRoomModes().cutMode;
    const DWORD start = g_pEditorUI->RangeStart(), end = g_pEditorUI->RangeEnd();
    clip.rangeStart = start, clip.rangeEnd = end;
    clip.length = end - start + 1;
    PushEditorUndo();
    clip.list.Clear();
    {
        WaitCursor wait;
        if (g_pEditorUI->AllLanesSelected()) {
            if (mode == 1)
                list.CutRangeClosingGap(kAllDecks, &clip.list, start, end);
            else
                list.CutRange(kAllDecks, &clip.list, start, end);
            RangeInMs(list, start, end);
            if (g_pDSPPresets) {
                // The automation must follow the same choice as the events: if one closed the gap
                // and the other did not, they would drift apart after the cut.
                if (mode == 1)
                    g_pDSPPresets->DeleteRecording(Ms(clip.startMs), Ms(clip.endMs), &clip.effects);
                else
                    g_pDSPPresets->CutRecording(Ms(clip.startMs), Ms(clip.endMs), &clip.effects);
            }
        } else {
            ForEachSelectedDeck([&](int deck) {
                if (mode == 1)
                    list.CutRangeClosingGapKeepTimes(deck, &clip.list, start, end);
                else
                    list.CutRangeKeepTimes(deck, &clip.list, start, end);
            });
            clip.list.RebaseTo(start);
            clip.effects.RemoveAll();
        }
    }
    g_pEditorUI->ClearSelection();
    TimelineReload(&list);
    MarkModified();
}

namespace {

// Mode 1 inserts, 2 merges and anything else replaces. Merging takes no end, as it gets only the
// position where the clipboard starts.
void PasteInto(CSessionList& list, int deck, DWORD start, DWORD end)
{
    CSessionList& source = Clip().list;
    switch (EditorRoomModes().pasteMode) {
    case 1: list.PasteAt(deck, &source, start, end, 1); break;
    case 2: list.MergeFrom(deck, &source, start); break;
    default: list.ReplaceRange(deck, &source, start, end); break;
    }
}

}  // namespace

void EditorPaste()
{
    if (!BeginEdit()) return;
    Clipboard& clip = Clip();
    CSessionList& list = *SongList();
    clip.pasteStart = g_pEditorUI->RangeStart();
    // An end of 0 stands for no selection. This test is used instead of the lane count because
    // paste needs a position first of all.
    if (g_pEditorUI->RangeEnd() == 0) {
        MessageBoxById(413);
        return;
    }
    if (clip.list.IsBlank()) {
        MessageBoxById(414);
        return;
    }
    // The end comes from the clipboard, not from the selection: a start of 3840 and a length of
    // 1920 give 5760, however wide the selected cells are.
    const DWORD start = clip.pasteStart, end = start + clip.length;
    PushEditorUndo();
    {
        WaitCursor wait;
        // A clipboard holding several tracks takes the whole-mix path even when one lane is
        // selected, since the other branch has just one deck to paste into.
        if (g_pEditorUI->AllLanesSelected() || clip.list.UsesSeveralTracks()) {
            PasteInto(list, kAllDecks, start, end);
            RangeInMs(list, start, end);
            // The effect automation goes in as the cut took it out: a rippled cut is inserted back.
            if (g_pDSPPresets && clip.effects.GetSize() > 0) {
                if (EditorRoomModes().cutMode == 1)
                    g_pDSPPresets->InsertRecording(Ms(clip.startMs), Ms(clip.endMs), &clip.effects);
                else
                    g_pDSPPresets->ReplaceRecording(Ms(clip.startMs), Ms(clip.endMs), &clip.effects);
            }
        } else {
            // With several lanes selected, only the first receives a single-track clipboard.
            const int deck = CSong::InputToDeck(g_pEditorUI->FirstSelectedLane());
            if (!DeckHasTrack(deck))
                MessageBoxById(415);
            else
                PasteInto(list, deck, start, end);
        }
    }
    MarkModified();
    g_pEditorUI->ClearSelection();
    TimelineReload(&list);
}

namespace {

// The values index kRampTexts, so the two must keep the same order.
enum RampKind { kPanRamp, kPitchRamp, kVolumeRamp, kTempoRamp };

struct RampTexts {
    UINT noSelection, emptyTrack, emptyMix;
};
// Tempo has 0 for the empty track because RunRamp skips that test for it: tempo belongs to the
// mix, not to a deck.
constexpr RampTexts kRampTexts[4] = {{416, 417, 418}, {419, 420, 421}, {423, 424, 425}, {426, 0, 427}};

// Loads the shared dialog values with what the mix has at both ends of the range, so the dialog
// opens on the present settings. With several lanes selected, the first one's deck supplies them.
void FillRampValues(RampKind kind, CSessionList& list, int deck, DWORD start, DWORD end)
{
    EditorDialogValues& v = EditorDialogs();
    switch (kind) {
    case kPanRamp:
        list.GetPanAt(deck, v.panStart, start);
        list.GetPanAt(deck, v.panEnd, end);
        break;
    case kPitchRamp:
        list.GetTransposeAt(deck, v.transposeStart, start);
        list.GetTransposeAt(deck, v.transposeEnd, end);
        break;
    case kVolumeRamp:
        list.GetVolumeAt(deck, v.volumeStart, start);
        list.GetVolumeAt(deck, v.volumeEnd, end);
        break;
    case kTempoRamp:
        list.GetTempoAt(v.tempoStart, start);
        list.GetTempoAt(v.tempoEnd, end);
        break;
    }
}

int ShowRampDialog(RampKind kind)
{
    switch (kind) {
    case kPanRamp: return ShowSetPanDialog();
    case kPitchRamp: return ShowSetPitchDialog();
    case kVolumeRamp: return ShowSetVolumeDialog();
    default: return ShowSetTempoDialog();
    }
}

// Reads back what the dialog left in the shared values. Pan and volume are narrowed to signed
// char, so they must stay within -128 to 127; the defaults of 64 and 100 do.
void ApplyRamp(RampKind kind, CSessionList& list, int deck, DWORD start, DWORD end)
{
    const EditorDialogValues& v = EditorDialogs();
    switch (kind) {
    case kPanRamp:
        list.RampPan(deck, start, end, static_cast<signed char>(v.panStart), static_cast<signed char>(v.panEnd));
        break;
    case kPitchRamp: list.RampTranspose(deck, start, end, v.transposeStart, v.transposeEnd); break;
    case kVolumeRamp:
        list.RampVolume(deck, start, end, static_cast<signed char>(v.volumeStart), static_cast<signed char>(v.volumeEnd));
        break;
    case kTempoRamp: list.RampTempo(start, end, v.tempoStart, v.tempoEnd); break;
    }
}

// The common course of the four ramps. The tests and the dialog come before the snapshot, so a
// refused or cancelled ramp uses up no undo slot.
void RunRamp(RampKind kind)
{
    if (!BeginEdit()) return;
    const RampTexts& texts = kRampTexts[kind];
    if (g_pEditorUI->CountSelectedLanes() == 0) {
        MessageBoxById(texts.noSelection);
        return;
    }
    const int firstDeck = CSong::InputToDeck(g_pEditorUI->FirstSelectedLane());
    // Only a lone empty lane is refused. In a larger selection, empty lanes do not stop the ramp.
    if (kind != kTempoRamp && g_pEditorUI->CountSelectedLanes() == 1 && !DeckHasTrack(firstDeck)) {
        MessageBoxById(texts.emptyTrack);
        return;
    }
    CSessionList& list = *SongList();
    if (list.IsBlank()) {
        MessageBoxById(texts.emptyMix);
        return;
    }
    const DWORD start = g_pEditorUI->RangeStart(), end = g_pEditorUI->RangeEnd();
    FillRampValues(kind, list, firstDeck, start, end);
    if (g_pTimeline) g_pTimeline->HideCursor();
    if (!ShowRampDialog(kind)) return;
    // The selection editor may have moved the range.
    const DWORD from = g_pEditorUI->RangeStart(), to = g_pEditorUI->RangeEnd();
    PushEditorUndo();
    {
        WaitCursor wait;
        // Tempo is applied once whatever lanes are selected; going deck by deck would repeat the
        // same ramp for each lane.
        if (kind == kTempoRamp)
            ApplyRamp(kind, list, kAllDecks, from, to);
        else if (g_pEditorUI->AllLanesSelected())
            ApplyRamp(kind, list, kAllDecks, from, to);
        else
            ForEachSelectedDeck([&](int deck) { ApplyRamp(kind, list, deck, from, to); });
    }
    MarkModified();
    // Pan, volume and tempo keep the selection, so another ramp can follow on the same cells; it
    // is drawn again after the reload.
    if (kind == kPitchRamp) g_pEditorUI->ClearSelection();
    TimelineReload(&list);
    g_pEditorUI->RedrawSelection();
}

}  // namespace

void EditorRampPan() { RunRamp(kPanRamp); }
void EditorRampPitch() { RunRamp(kPitchRamp); }
void EditorRampVolume() { RunRamp(kVolumeRamp); }
void EditorRampTempo() { RunRamp(kTempoRamp); }

// Needs a range but makes no lane test: with no lane selected the loop below simply does nothing.
void EditorQuantize()
{
    if (!BeginEdit()) return;
    if (g_pEditorUI->RangeEnd() == 0) {
        MessageBoxById(422);
        return;
    }
    if (g_pTimeline) g_pTimeline->HideCursor();
    if (!ShowQuantizationDialog()) return;
    CSessionList& list = *SongList();
    // Read after the dialog, as in RunRamp, so that the range in force when it closes is the one
    // used.
    const DWORD start = g_pEditorUI->RangeStart(), end = g_pEditorUI->RangeEnd();
    const DWORD grid = static_cast<DWORD>(EditorDialogs().quantizeGrid);
    PushEditorUndo();
    {
        WaitCursor wait;
        if (g_pEditorUI->AllLanesSelected())
            list.Quantize(kAllDecks, start, end, grid, 0);
        else
            ForEachSelectedDeck([&](int deck) { list.Quantize(deck, start, end, grid, 0); });
    }
    MarkModified();
    g_pEditorUI->ClearSelection();
    TimelineReload(&list);
}
