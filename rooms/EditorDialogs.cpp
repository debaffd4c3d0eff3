// The Editing Studio's edit dialogs: the quantize grid, a song marker, the
// start and end values of the pitch, pan, volume and tempo ramps, and the
// selection's exact range. The commands fill the values before a dialog
// opens and apply them after OK; the dialogs work on copies.
#include "app/MainWindow.h"
#include "mfc/Dialog.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongMarker.h"
#include "rooms/EditorRoom.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"
#include "util/WindowHelpers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr UINT kQuantizeDialog = 176, kMarkerDialog = 179, kPitchDialog = 1564, kVolumeDialog = 1565;
constexpr UINT kPanDialog = 1566, kSelectionDialog = 1567, kTempoDialog = 1568;
constexpr int kFirstRadio = 1086, kTripletBox = 1052;
constexpr int kBarEdit = 1003, kBeatEdit = 1004, kTickEdit = 1005, kNameEdit = 1295;
constexpr int kDeleteMarker = 1296, kDeleteAllMarkers = 1297;
constexpr int kTextSize = 20;  // at most 19 characters are read

// A dialog of the room: centred on the screen at initialisation, with
// helpers for numbers in its edits.
class EditorDialog : public CDialog {
public:
    explicit EditorDialog(UINT id) : CDialog(id, g_hMainWnd) {}

protected:
    // Init runs once the controls exist. Returning FALSE tells Windows not to set the default
    // focus, so a focus chosen in Init stays.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CenterWindowOnScreen(m_hWnd);
        Init();
        return FALSE;
    }
    virtual void Init() {}

    void ShowInt(int id, int value)
    {
        char text[kTextSize];
        std::snprintf(text, sizeof text, "%d", value);
        SetDlgItemText(id, text);
    }
    void ShowReal(int id, double value)
    {
        char text[kTextSize + 12];
        std::snprintf(text, sizeof text, "%1.1f", value);
        SetDlgItemText(id, text);
    }
    // Text that does not start with a number leaves the value as it was.
    void ReadInt(int id, int& value) const
    {
        char text[kTextSize] = {};
        ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
        // A number beyond the int range is held at its end.
        char* end = nullptr;
        // Reading stops at the first character that is no digit, so "12x" gives 12. 3000000000
        // fits the long long and is then held at 2147483647.
        const long long read = std::strtoll(text, &end, 10);
        if (end != text) value = static_cast<int>(std::clamp<long long>(read, INT_MIN, INT_MAX));
    }
    void ReadReal(int id, double& value) const
    {
        char text[kTextSize] = {};
        ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
        float read = 0.0f;
        // The comparison of read with itself fails for NaN, which "%f" accepts as text; the old
        // value then stays.
        if (std::sscanf(text, "%f", &read) == 1 && read == read) value = read;
    }
    void Focus(int id) { ::SetFocus(GetDlgItem(id)); }
};

// ---- "Selection Edit" ----

class SelectionEditDialog : public EditorDialog {
public:
    SelectionEditDialog() : EditorDialog(kSelectionDialog) {}

private:
    enum { kBeginUp = 1288, kBeginDown = 1289, kEndUp = 1290, kEndDown = 1291, kFirstTick = 1280, kLastTick = 1281 };
    // The bar, beat and tick edits have consecutive ids, 1003 to 1005 for the beginning and 1006
    // to 1008 for the end. ShowAll and OnOK count on this.
    static constexpr int kBegin = 1003, kEnd = 1006;

    // Without an editor UI both positions start from tick 0.
    void Init() override
    {
        m_begin = editpos::TicksToBarBeatTick(g_pEditorUI ? g_pEditorUI->RangeStart() : 0);
        m_end = editpos::TicksToBarBeatTick(g_pEditorUI ? g_pEditorUI->RangeEnd() : 0);
        ShowAll(kBegin, m_begin);
        ShowAll(kEnd, m_end);
    }
    void ShowAll(int first, const editpos::BarBeatTick& v)
    {
        ShowInt(first, v.bar);
        ShowInt(first + 1, v.beat);
        ShowInt(first + 2, v.tick);
    }
    // The buttons step m_begin and m_end and show the result; the edits themselves are read in
    // OnOK.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        switch (LOWORD(wParam)) {
        case kBeginUp:
            if (m_begin.bar < editpos::kLastBar) ++m_begin.bar;
            ShowInt(kBegin, m_begin.bar);
            return TRUE;
        case kBeginDown:
            // Stepping down from bar 1 resets the beat and tick too, so the beginning stops at the
            // first position of the song.
            if (--m_begin.bar <= 0) m_begin = editpos::BarBeatTick{1, 1, 0};
            ShowAll(kBegin, m_begin);
            return TRUE;
        case kEndUp:
            if (m_end.bar < editpos::kLastBar) ++m_end.bar;
            ShowInt(kEnd, m_end.bar);
            return TRUE;
        case kEndDown:
            if (--m_end.bar <= 0) m_end = editpos::BarBeatTick{1, 0, 0};
            ShowAll(kEnd, m_end);
            return TRUE;
        case kFirstTick:
            m_begin = editpos::BarBeatTick{1, 1, 0};
            ShowAll(kBegin, m_begin);
            return TRUE;
        case kLastTick:
            // The end of session 0 becomes the end of the range, or tick 0 without a song.
            m_end = editpos::TicksToBarBeatTick(g_pSong ? g_pSong->GetSession(0).GetEndTick() : 0);
            ShowAll(kEnd, m_end);
            return TRUE;
        default: return FALSE;
        }
    }
    void OnOK() override
    {
        // The members are the defaults for edits that hold no number. The order matches the ids:
        // v[3], the end's bar, is read from 1003 + 3 = 1006, which is kEnd.
        int v[6] = {m_begin.bar, m_begin.beat, m_begin.tick, m_end.bar, m_end.beat, m_end.tick};
        for (int i = 0; i < 6; ++i) ReadInt(kBegin + i, v[i]);
        if (g_pEditorUI)
            g_pEditorUI->SetRange(editpos::BarBeatTickToTicks(v[0], v[1], v[2]), editpos::BarBeatTickToTicks(v[3], v[4], v[5]));
        EndDialog(IDOK);
    }
    void OnCancel() override { EndDialog(0); }

    editpos::BarBeatTick m_begin, m_end;
};

// ---- "Quantization" ----

class QuantizationDialog : public EditorDialog {
public:
    QuantizationDialog() : EditorDialog(kQuantizeDialog) {}

private:
    static constexpr int kChoices = 9, kEditSelection = 1322;
    // Radio ids run from 1086 to 1094 for choices 0 to 8, so the last accepted choice is marked by
    // adding it to kFirstRadio. The triplet setting is cleared and its box disabled at each
    // opening.
    void Init() override
    {
        m_choice = EditorDialogs().quantizeChoice;
        ::CheckRadioButton(m_hWnd, kFirstRadio, kFirstRadio + kChoices - 1, kFirstRadio + m_choice);
        EditorDialogs().triplet = 0;
        CheckDlgButton(kTripletBox, BST_UNCHECKED);
        ::EnableWindow(GetDlgItem(kTripletBox), FALSE);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        const int id = LOWORD(wParam);
        if (id >= kFirstRadio && id < kFirstRadio + kChoices) {
            ::CheckRadioButton(m_hWnd, kFirstRadio, kFirstRadio + kChoices - 1, id);
            m_choice = id - kFirstRadio;
            return TRUE;
        }
        if (id == kEditSelection) {
            // The nested dialog sets the range at its own OK, so that change stays even if this
            // dialog is cancelled.
            ShowSelectionEditDialog();
            return TRUE;
        }
        return FALSE;
    }
    // The choice reaches the shared values only here, so Cancel keeps the former one. The grid
    // also depends on the timeline's zoom level, with 7 used when there is no timeline.
    void OnOK() override
    {
        EditorDialogValues& v = EditorDialogs();
        v.quantizeChoice = m_choice;
        v.quantizeGrid = editpos::QuantizeGrid(m_choice, g_pTimeline ? g_pTimeline->Zoom().GetLevel() : 7);
        EndDialog(1);
    }
    void OnCancel() override { EndDialog(0); }

    int m_choice = 8;
};

// ---- "Marker Info" ----

class MarkerInfoDialog : public EditorDialog {
public:
    MarkerInfoDialog() : EditorDialog(kMarkerDialog) {}

private:
    void Init() override
    {
        // A reference, so finding a marker moves the shared position from the tick asked for to
        // the marker's exact place. The fields below and OnOK's defaults then start from there.
        DWORD& position = EditorDialogs().markerPosition;
        m_marker = g_pEditorUI ? g_pEditorUI->FindMarkerNear(position) : nullptr;
        if (m_marker) {
            position = m_marker->GetPosition();
            SetDlgItemText(kNameEdit, m_marker->GetName());
        } else {
            SetDlgItemText(kNameEdit, "");
        }
        const editpos::BarBeatTick v = editpos::TicksToBarBeatTick(position);
        ShowInt(kBarEdit, v.bar);
        ShowInt(kBeatEdit, v.beat);
        ShowInt(kTickEdit, v.tick);
        Focus(kNameEdit);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        switch (LOWORD(wParam)) {
        case kDeleteMarker:
            // The dialog ends straight after the removal, and m_marker is not used again.
            if (m_marker && g_pEditorUI) g_pEditorUI->RemoveMarkerNear(m_marker->GetPosition());
            EndDialog(IDOK);
            return TRUE;
        case kDeleteAllMarkers:
            if (g_pEditorUI) g_pEditorUI->DeleteAllMarkers();
            EndDialog(IDOK);
            return TRUE;
        default: return FALSE;
        }
    }
    // A marker found at opening is moved and renamed in place; otherwise a new one is added.
    // Fields that hold no number keep the part of the position shown at opening.
    void OnOK() override
    {
        const editpos::BarBeatTick shown = editpos::TicksToBarBeatTick(EditorDialogs().markerPosition);
        int bar = shown.bar, beat = shown.beat, tick = shown.tick;
        ReadInt(kBarEdit, bar);
        ReadInt(kBeatEdit, beat);
        ReadInt(kTickEdit, tick);
        const DWORD position = editpos::BarBeatTickToTicks(bar, beat, tick);
        EditorDialogs().markerPosition = position;
        // Names are cut at 79 characters, as the last byte holds the terminator.
        char name[80] = {};
        ::GetDlgItemTextA(m_hWnd, kNameEdit, name, sizeof name);
        if (m_marker) {
            m_marker->SetPosition(position);
            m_marker->SetName(name);
        } else if (g_pEditorUI) {
            g_pEditorUI->AddMarker(position, name);
        }
        EndDialog(IDOK);
    }

    // Null means no marker was found near the position, so OK adds one.
    CSongMarker* m_marker = nullptr;
};

// ---- the ramp dialogs: a start and an end value ----

enum class Ramp { kPitch, kPan, kVolume, kTempo };

// Control ids are kept per dialog because the same number means different things: 1323 opens the
// selection dialog for pan but is the start edit for the others. The low and high bounds are the
// limits Held applies.
struct RampLayout {
    UINT dialog;
    int startEdit, endEdit, editSelection;
    double low, high;
};

const RampLayout& LayoutOf(Ramp ramp)
{
    // The rows must keep the order of Ramp, whose value is used as the index.
    static const RampLayout kLayouts[4] = {{kPitchDialog, 1323, 1324, 1322, -24, 24},
                                           {kPanDialog, 1330, 1324, 1323, 0, 127},
                                           {kVolumeDialog, 1323, 1324, 1322, 0, 100},
                                           {kTempoDialog, 1323, 1324, 1322, 1, 999}};
    return kLayouts[static_cast<int>(ramp)];
}

// One class serves all four ramps, with m_ramp choosing the values and buttons and m_layout the
// ids and limits. Work is done on m_start and m_end, and the shared values change only in
// WriteBack, so Cancel leaves them alone.
class RampDialog : public EditorDialog {
public:
    explicit RampDialog(Ramp ramp) : EditorDialog(LayoutOf(ramp).dialog), m_ramp(ramp), m_layout(LayoutOf(ramp)) {}

private:
    void Init() override
    {
        const EditorDialogValues& v = EditorDialogs();
        switch (m_ramp) {
        case Ramp::kPitch: m_start = v.transposeStart, m_end = v.transposeEnd; break;
        case Ramp::kPan: m_start = v.panStart, m_end = v.panEnd; break;
        case Ramp::kVolume: m_start = v.volumeStart, m_end = v.volumeEnd; break;
        case Ramp::kTempo: m_start = v.tempoStart, m_end = v.tempoEnd; break;
        }
        // Kept for the two volume buttons that restore one end to its value at opening.
        m_openStart = m_start, m_openEnd = m_end;
        ShowBoth();
        Focus(m_layout.startEdit);
    }
    // Tempo is shown with one decimal; the other ramps are whole numbers.
    void ShowBoth()
    {
        if (m_ramp == Ramp::kTempo) {
            ShowReal(m_layout.startEdit, m_start);
            ShowReal(m_layout.endEdit, m_end);
        } else {
            ShowInt(m_layout.startEdit, static_cast<int>(m_start));
            ShowInt(m_layout.endEdit, static_cast<int>(m_end));
        }
    }
    void Set(double start, double end)
    {
        m_start = start, m_end = end;
        ShowBoth();
    }
    // One constant value one step up or down.
    void Step(double step) { Set(Held(m_start + step), Held(m_start + step)); }
    // Holds a value within the layout's limits, so a pitch step up from 24 stays at 24 and a tempo
    // cannot go below 1.
    double Held(double value) const { return value < m_layout.low ? m_layout.low : value > m_layout.high ? m_layout.high : value; }
    // Finishes as OK with the given values, without reading what is typed in the edits.
    void EndWith(double start, double end)
    {
        m_start = start, m_end = end;
        WriteBack();
        EndDialog(IDOK);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        const int id = LOWORD(wParam);
        // Tested before the ramps' own buttons, because 1322 opens the selection dialog for pitch,
        // volume and tempo but is a preset for pan.
        if (id == m_layout.editSelection) {
            ShowSelectionEditDialog();
            return TRUE;
        }
        switch (m_ramp) {
        case Ramp::kPitch:
            // Both ends take the start value plus the step, so a ramp from 3 to 7 becomes a
            // constant 4.
            if (id == 1329) return Step(1), TRUE;
            if (id == 1330) return Step(-1), TRUE;
            if (id == 1326) return EndWith(0, 0), TRUE;
            return FALSE;
        case Ramp::kTempo:
            if (id == 1331) return Step(1), TRUE;
            if (id == 1332) return Step(-1), TRUE;
            if (id == 1328) {
                // Without a song the start value is used for both ends.
                const double tempo = g_pSong ? g_pSong->GetTempo() : m_start;
                return EndWith(tempo, tempo), TRUE;
            }
            return FALSE;
        case Ramp::kPan: {
            if (id >= kFirstRadio && id <= kFirstRadio + 14) {
                const int k = id - kFirstRadio;
                // The radios go in steps of 9, so k = 1 gives 9 and k = 8 gives 72. The middle and
                // last are set apart: 7 * 9 = 63 would miss the centre 64, and 14 * 9 = 126 would
                // miss the maximum 127.
                const double value = k == 7 ? 64 : k == 14 ? 127 : 9 * k;
                return Set(value, value), TRUE;
            }
            if (id == 1321) return Set(0, 127), TRUE;
            if (id == 1322) return Set(127, 0), TRUE;
            return FALSE;
        }
        case Ramp::kVolume: {
            static constexpr int kLevels[9] = {0, 15, 25, 35, 50, 65, 75, 85, 100};
            if (id >= kFirstRadio && id <= kFirstRadio + 8) return Set(kLevels[id - kFirstRadio], kLevels[id - kFirstRadio]), TRUE;
            // Rises from 0 to the end value held at opening, whatever a radio has set since. The
            // button below likewise falls from the opening start value to 0.
            if (id == 3) return Set(0, m_openEnd), TRUE;
            if (id == 1017) return Set(m_openStart, 0), TRUE;
            return FALSE;
        }
        }
        return FALSE;
    }
    // The edits are read over the present values, so one without a number keeps its value. Limits
    // are applied afterwards: 150 typed for a volume becomes 100.
    void OnOK() override
    {
        if (m_ramp == Ramp::kTempo) {
            ReadReal(m_layout.startEdit, m_start);
            ReadReal(m_layout.endEdit, m_end);
        } else {
            int start = static_cast<int>(m_start), end = static_cast<int>(m_end);
            ReadInt(m_layout.startEdit, start);
            ReadInt(m_layout.endEdit, end);
            m_start = start, m_end = end;
        }
        m_start = Held(m_start), m_end = Held(m_end);
        WriteBack();
        EndDialog(IDOK);
    }
    void OnCancel() override { EndDialog(0); }
    // Pitch, pan and volume are stored as SHORT, which their limits of -24 to 127 fit. Tempo is
    // taken from the doubles instead, so its decimals survive.
    void WriteBack()
    {
        EditorDialogValues& v = EditorDialogs();
        const SHORT start = static_cast<SHORT>(m_start), end = static_cast<SHORT>(m_end);
        switch (m_ramp) {
        case Ramp::kPitch: v.transposeStart = start, v.transposeEnd = end; break;
        case Ramp::kPan: v.panStart = start, v.panEnd = end; break;
        case Ramp::kVolume: v.volumeStart = start, v.volumeEnd = end; break;
        case Ramp::kTempo: v.tempoStart = static_cast<float>(m_start), v.tempoEnd = static_cast<float>(m_end); break;
        }
    }

    Ramp m_ramp;
    // Refers to the static table in LayoutOf, which outlives the dialog.
    const RampLayout& m_layout;
    double m_start = 0, m_end = 0, m_openStart = 0, m_openEnd = 0;
};

int RunRampDialog(Ramp ramp)
{
    RampDialog dialog(ramp);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

}  // namespace

// One set of values lives as long as the program, so a dialog opens with what was last accepted
// unless a command fills in others first.
EditorDialogValues& EditorDialogs()
{
    static EditorDialogValues values;
    return values;
}

// Returns 1 after OK, when quantizeGrid holds the new grid, and 0 after Cancel.
int ShowQuantizationDialog()
{
    QuantizationDialog dialog;
    return dialog.DoModal() == 1 ? 1 : 0;
}

// The tick is handed over through markerPosition, which Init reads, so it must be stored before
// DoModal.
void ShowMarkerInfoDialog(DWORD tick)
{
    EditorDialogs().markerPosition = tick;
    MarkerInfoDialog dialog;
    dialog.DoModal();
}

int ShowSetPitchDialog() { return RunRampDialog(Ramp::kPitch); }
int ShowSetPanDialog() { return RunRampDialog(Ramp::kPan); }
int ShowSetVolumeDialog() { return RunRampDialog(Ramp::kVolume); }
int ShowSetTempoDialog() { return RunRampDialog(Ramp::kTempo); }

// By the time 1 is returned, OnOK has already given the new range to the editor UI, if there is
// one.
int ShowSelectionEditDialog()
{
    SelectionEditDialog dialog;
    return dialog.DoModal() == IDOK ? 1 : 0;
}
