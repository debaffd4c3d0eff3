// The FX Studio's working copy: taken from a deck (or empty) on entry,
// rendered from the five slots into undo files after each slot, put back on
// a deck or saved as a track file.
#include <cstdio>

#include "app/ShellDocuments.h"
#include "app/StoreBeside.h"
#include "app/TrackFiles.h"
#include "app/TrackSaving.h"
#include "fxoffline/TrackEffectRendering.h"
#include "model/Song.h"
#include "model/Trk.h"
#include "render/SongUI.h"
#include "rooms/DSPUI.h"
#include "rooms/FxRoom.h"
#include "rooms/RemixRoom.h"
#include "rooms/ShellServices.h"
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"

using namespace fxlayout;

namespace {

CTrk* EmptyPlaceholder()
{
    if (!g_pSong) return nullptr;
    return g_pSong->m_emptyExtraTrack ? g_pSong->m_emptyExtraTrack : g_pSong->m_emptyTracks[0];
}

void DeleteTrack(CTrk*& track)
{
    if (g_pCurrentTrack == track) g_pCurrentTrack = nullptr;
    delete track;
    track = nullptr;
}

void RedrawMixName()
{
    if (g_pSongUI) g_pSongUI->DrawMixName();
}

}  // namespace

CString FxUndoFilePath(int k)
{
    char name[MAX_PATH + 16];
    std::snprintf(name, sizeof name, "%s%d.trk", FxRoom().tempBase, k);
    return name;
}

int DeleteFxUndoFiles(int firstSlot)
{
    int result = 0;
    for (int k = (firstSlot < 0 ? 0 : firstSlot) + 1; k <= kSlots; ++k) {
        const CString path = FxUndoFilePath(k);
        // A read-only file left by another run would otherwise stay and be
        // rendered from as if this room had written it.
        ::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
        result = ::DeleteFileA(path);
    }
    return result;
}

CTrk* LoadLatestFxUndoFile(int& number)
{
    number = 0;
    for (int k = kSlots; k >= 1; --k) {
        const CString path = FxUndoFilePath(k);
        if (!FileExistsOnDrive(path)) continue;
        CTrk* track = LoadTrack(path);
        if (!track) {
            // Reported once: the damaged file and the older ones go, and the
            // render starts from the base track and writes them anew.
            ReportTrackLoadFailure(path);
            DeleteFxUndoFiles(0);
            return nullptr;
        }
        number = k;
        return track;
    }
    return nullptr;
}

void DiscardFxTrack()
{
    FxRoomState& room = FxRoom();
    DeleteTrack(room.workingCopy);
    if (room.ownsBaseTrack) DeleteTrack(room.baseTrack);
    room.baseTrack = nullptr;
    room.ownsBaseTrack = false;
}

CTrk* CreateFxWorkingCopy()
{
    FxRoomState& room = FxRoom();
    if (room.baseTrack) return room.baseTrack->Clone();
    g_pCurrentTrack = EmptyPlaceholder();
    CTrk* track = new CTrk;
    if (!track) return nullptr;
    track->UseSharedPool();
    if (track->CreateEmpty(0) != 0) {
        delete track;
        return nullptr;
    }
    track->GetTriggerPart()->SetLoop(0);
    track->SetTitle(LoadResString(224));
    track->SetPathName("");
    track->ClearLoaded();
    return track;
}

int FxTakeDeckTrack(int deck)
{
    FxRoomState& room = FxRoom();
    room.sourceDeck = deck;
    room.workingCopy = nullptr;
    CTrk* t = g_pSong ? g_pSong->GetDeckTrack(deck) : nullptr;
    if (!t) return 0;
    if (t->HasEffects()) {
        room.baseTrack = ReloadTrack(t);
        room.ownsBaseTrack = room.baseTrack != nullptr;
        if (!room.baseTrack) {
            MessageBoxById(598);
            room.baseTrack = t;
        }
    } else {
        room.baseTrack = t;
        room.ownsBaseTrack = false;
    }
    room.workingCopy = t->Clone();
    room.renderPending = false;
    room.trackPath = room.baseTrack->GetPathName();
    if (g_pDSPUI) g_pDSPUI->SetDeckLamps(g_pSong, deck);
    if (!room.workingCopy) return 0;
    if (g_pDSPUI) g_pDSPUI->BindTrack(*room.workingCopy);
    AttachFxPicturesToSlots();
    room.modified = false;
    DeleteFxUndoFiles(0);
    return 1;
}

int PrepareFxRoom()
{
    FxRoomState& room = FxRoom();
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    std::snprintf(room.tempBase, sizeof room.tempBase, "%sdsptemp", folder);
    // A track of a visit that ended outside the room's own exits (another
    // room shown by a request) goes now.
    DiscardFxTrack();
    DeleteFxUndoFiles(0);
    LoadFxGraphics();
    if (CountSelectedTracks() == 1) {
        const int deck = FirstSelectedTrack();
        if (deck >= 0 && g_pSong && !g_pSong->GetDeckTrack(deck)->IsEmpty()) return FxTakeDeckTrack(deck);
    }
    room.baseTrack = nullptr;
    room.ownsBaseTrack = false;
    room.trackPath = "";
    g_pCurrentTrack = EmptyPlaceholder();
    room.workingCopy = CreateFxWorkingCopy();
    room.sourceDeck = -1;
    if (g_pDSPUI) {
        g_pDSPUI->SetDeckLamps(g_pSong, -1);
        if (room.workingCopy) g_pDSPUI->BindTrack(*room.workingCopy);
    }
    AttachFxPicturesToSlots();
    room.modified = false;
    room.renderPending = false;
    return 1;
}

int FxRenderEffects()
{
    FxRoomState& room = FxRoom();
    DeleteTrack(room.workingCopy);
    if (!room.baseTrack || !g_pDSPUI) {
        RedrawMixName();
        return 0;
    }
    // A track made from a WAV file is not one again when read back from a
    // track file (it would no longer follow the song's tempo): its renders
    // always start from the base track and keep no undo files.
    const bool fromWave = room.baseTrack->IsMadeFromWave() != 0;
    int start = 0;
    room.workingCopy = fromWave ? nullptr : LoadLatestFxUndoFile(start);
    if (!room.workingCopy) {
        start = fromWave ? -1 : 0;
        room.workingCopy = room.baseTrack->Clone();
        if (!room.workingCopy) return 0;
    }
    CTrk& copy = *room.workingCopy;
    if (g_pDSPUI->AnySlotUsed()) {
        const int beats = g_pDSPUI->LoopLength() * 4;
        if (beats < copy.GetLoopBeats()) {
            copy.SetLoopBeats(static_cast<WORD>(beats));
            if (!copy.GetTriggerPart()->HasEvents()) {
                MessageBoxById(408);
                return 0;
            }
        }
        copy.ClearEffects();
        for (int n = 0; n < kSlots; ++n) copy.AddEffect(TrackSlotFromEffect(*g_pDSPUI->GetSlot(n)));
        // Each rendered slot is kept in its undo file, stored as the shell stores files.
        SetTrackSaver([](CTrk& track) {
            StoreBeside(track.GetPathName(), [&track](CArchive& ar) { track.Serialize(ar); });
        });
        const float tempo = g_pSong ? g_pSong->GetTempo() : 0.0f;
        if (!copy.ApplyEffects(tempo, CString(room.tempBase), start)) {
            RedrawMixName();
            g_pDSPUI->DrawTransportUp(1);
            DeleteTrack(room.workingCopy);
            room.workingCopy = CreateFxWorkingCopy();
            DeleteFxUndoFiles(0);
            return 0;
        }
        room.modified = true;
        room.renderPending = false;
        copy.SetPathName(room.baseTrack->GetPathName());
        copy.SetTitle(room.baseTrack->GetTitle());
    } else {
        copy.ClearEffects();
    }
    RedrawMixName();
    return 1;
}

void FxLoadToMix(bool stay)
{
    FxRoomState& room = FxRoom();
    DeleteFxUndoFiles(0);
    if (!g_pSong || !room.workingCopy) return;
    if (room.sourceDeck >= 0) {
        room.workingCopy->SetLoaded();
        // The deck's own track is freed by the song: a base track it was is gone.
        if (!room.ownsBaseTrack && room.baseTrack == g_pSong->GetDeckTrack(room.sourceDeck)) room.baseTrack = nullptr;
        g_pSong->ReplaceDeckTrack(room.workingCopy, room.sourceDeck, 1);
        g_pSong->SetCurrentDeck(room.sourceDeck);
        room.workingCopy = nullptr;
    } else {
        int deck = 0;
        while (deck < CSong::kDecks && g_pSong->GetDeckTrack(deck) != g_pSong->m_emptyTracks[deck]) ++deck;
        if (deck == CSong::kDecks) {
            MessageBoxById(407);
            return;
        }
        room.workingCopy->SetLoaded();
        g_pSong->LoadTrackOnDeck(room.workingCopy, deck, 1);
        g_pSong->SetCurrentDeck(deck);
        room.workingCopy = nullptr;
        if (g_pDSPUI) {
            g_pDSPUI->SetDeckLamps(g_pSong, g_pDSPUI->ChosenDeck());
            g_pDSPUI->DrawDeckLamps();
        }
    }
    if (stay) return;
    if (room.ownsBaseTrack) DeleteTrack(room.baseTrack);
    room.baseTrack = nullptr;
    room.ownsBaseTrack = false;
    if (g_pSongUI) g_pSongUI->ShowRemixRoom();
}

void FxSaveAsTrack()
{
    FxRoomState& room = FxRoom();
    if (!room.workingCopy || !g_pDSPUI) return;
    g_pCurrentTrack = room.workingCopy;
    g_bTrackSelected = TRUE;
    if (SaveTrackAs(1)) {
        room.modified = false;
        g_pDSPUI->BindTrack(*room.workingCopy);
        AttachFxPicturesToSlots();
        DeleteFxUndoFiles(0);
        return;
    }
    // Cancelled: the slots become the track's stored effects in place of
    // those it had, as a render stores them, so that repeated cancels do not
    // pile up effects that would render again in the mix.
    room.workingCopy->ClearEffects();
    for (int n = 0; n < kSlots; ++n) room.workingCopy->AddEffect(TrackSlotFromEffect(*g_pDSPUI->GetSlot(n)));
}
