/*
 * Implements CSessionEventTarget with no engine behind it: the getters answer from public fields
 * that a test fills in beforehand, and the operations only append text to calls. The two sides are
 * not linked, so after SetTempo or TriggerDeck the getters still return the old values, and a test
 * that needs the changed state must write the field itself. Real arguments are scaled and cut to
 * whole numbers before they are noted, which keeps float formatting out of the expected texts.
 */
#pragma once
// A song stand-in that holds the values the recorder captures and writes
// down every operation playback calls, one line each.
#include "model/SessionEventTarget.h"

#include <string>
#include <vector>

class FakeSong : public CSessionEventTarget {
public:
    struct Deck {
        int pan = 64, volume = 100, transpose = 0, autoPanStep = 0;
        WORD word = 0;  // 0: empty deck
    };

    float tempo = 120.0f;
    int crossfader = 100, leftTransformer = 0, rightTransformer = 0;
    BOOL stopRequested = 0;
    // Load and the getters index this without a range check, so deck numbers must stay within 0 to
    // 15.
    Deck decks[16];
    std::vector<std::string> calls;

    // The default 0x100 is nonzero with bit 0 clear, so the deck reads as neither empty nor
    // playing; pass 0x101 to make IsDeckPlaying true as well.
    void Load(int deck, WORD word = 0x100) { decks[deck].word = word; }
    std::string Calls() const;  // the calls joined by "; "

    float GetTempo() const override { return tempo; }
    int GetCrossfader() const override { return crossfader; }
    int GetLeftTransformer() const override { return leftTransformer; }
    int GetRightTransformer() const override { return rightTransformer; }
    BOOL IsStopRequested() const override { return stopRequested; }
    int GetDeckPan(int d) const override { return decks[d].pan; }
    int GetDeckVolume(int d) const override { return decks[d].volume; }
    int GetDeckTranspose(int d) const override { return decks[d].transpose; }
    WORD GetDeckStateWord(int d) override { return decks[d].word; }
    int GetDeckAutoPanStep(int d) const override { return decks[d].autoPanStep; }
    BOOL IsDeckPlaying(int d) const override { return (decks[d].word & 1) != 0; }
    BOOL IsDeckEmpty(int d) const override { return decks[d].word == 0; }

    void TriggerDeck(int d) override { Note("Trigger", d); }
    void StopDeck(int d) override { Note("Stop", d); }
    void LatchDeck(int d) override { Note("Latch", d); }
    void UnlatchDeck(int d) override { Note("Unlatch", d); }
    void PressDeckKey(int d) override { Note("PressKey", d); }
    void ReleaseDeckKey(int d) override { Note("ReleaseKey", d); }
    void SuspendDeck(int d) override { Note("Suspend", d); }
    void EndDeckSuspend(int d) override { Note("EndSuspend", d); }
    void MarkDeckTransposed(int d) override { Note("MarkTransposed", d); }
    void SetPlatterTrack(int d) override { Note("Platter", d); }

    // Noted in tenths, so 130.5 reads "SetTempo 1305".
    void SetTempo(float bpm) override { Note("SetTempo", Whole(bpm * 10)); }
    void OnSessionEnd(DWORD tick) override { Note("End", int(tick)); }
    void SetCurrentDeck(int d) override { Note("Current", d); }
    void SetPan(int v) override { Note("Pan", v); }
    void SetVolume(int d, int v) override { Note("Volume", d, v); }
    void SetTranspose(int v) override { Note("Transpose", v); }
    void TransformerOn(int side) override { Note("TransformerOn", side); }
    void TransformerOff(int side) override { Note("TransformerOff", side); }
    void SetCrossfaderPosition(int v) override { Note("Crossfader", v); }
    // Pushed directly because Note writes at least one number after the name.
    void ApplyCrossfaderNow() override { calls.push_back("CrossfaderNow"); }
    void SetMasterGain(double g) override { Note("Gain", Whole(g * 100)); }

    void StartScratch(int s, DWORD t, WORD start) override { Note("ScratchStart", s, int(t), start); }
    void ReleaseScratch(int s, DWORD t) override { Note("ScratchRelease", s, int(t)); }
    void GrabScratch(int s, DWORD t) override { Note("ScratchGrab", s, int(t)); }
    // The speed is noted in tenths with its sign: side 0, tick 480 and speed -2.5 give
    // "ScratchMove 0 480 -25".
    void MoveScratch(int s, DWORD t, double speed) override { Note("ScratchMove", s, int(t), Whole(speed * 10)); }
    void ScratchCutOn(int s, DWORD t) override { Note("CutOn", s, int(t)); }
    void ScratchCutOff(int s, DWORD t) override { Note("CutOff", s, int(t)); }
    void SetScratchSetting(int id, LONG v) override { Note("Setting", id, int(v)); }
    // Noted in thousandths and cut toward zero, not rounded: 0.0625 becomes 62.5 and is written as
    // 62. A NaN is written as 0.
    void SetScratchRealSetting(int id, double v) override { Note("RealSetting", id, Whole(v * 1000)); }

    void PumpOutputFull() override { calls.push_back("PumpFull"); }
    void PumpOutput() override { calls.push_back("Pump"); }
    void ShowDeckInfo(int d) override { Note("Show", d); }

private:
    // Values written down as whole numbers, held inside the int range.
    static int Whole(double v) { return v != v ? 0 : v > 1e9 ? 1000000000 : v < -1e9 ? -1000000000 : int(v); }
    // The default -99999 means that the argument was not given, and Note leaves it out of the
    // line. A real argument with that value would vanish from the text too.
    void Note(const char* name, int a, int b = -99999, int c = -99999);
};

