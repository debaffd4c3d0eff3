// Typed entry of a position into the Editing Studio's counter: the active
// field blinks, digits and arrows change it, and every key moves the play
// position there.
#include "rooms/EditorRoom.h"
#include "rooms/EditorUI.h"
#include "rooms/PerformanceTimeline.h"

namespace {

CEditCounter* Counter() { return g_pTimeline ? g_pTimeline->counter : nullptr; }

DWORD CounterTicks()
{
    CEditCounter* counter = Counter();
    return counter ? static_cast<DWORD>(counter->GetTicks()) : 0;
}

void DrawCounter()
{
    if (CEditCounter* counter = Counter()) counter->Draw();
}

}  // namespace

// Keeps the present position for a later restore, then draws the whole counter before hiding the
// active field, so the other fields are visible. The timer then shows and hides that field every
// 250 ms.
void CEditorUI::BeginCounterEntry()
{
    m_counterSavedTick = static_cast<int>(CounterTicks());
    DrawCounter();
    HideCounterField();
    m_blinkPeriod = 250;
    StartEditorTimer(kEditorBlinkTimer, 250);
    m_timerId = kEditorBlinkTimer;
}

// A field outside 0 to 2 paints nothing, but the phase still changes, so the timer goes on
// alternating.
void CEditorUI::HideCounterField()
{
    if (m_entry.field >= 0 && m_entry.field < 3) {
        const editor::Box& b = editor::kCounterFields[m_entry.field];
        RestoreBackground(b.left, b.right, b.top, b.bottom);
    }
    m_counterBlinkPhase = 0;
}

void CEditorUI::ShowCounterField()
{
    if (CEditCounter* counter = Counter()) {
        if (m_entry.field == 0) counter->DrawBars();
        if (m_entry.field == 1) counter->DrawBeats();
        if (m_entry.field == 2) counter->DrawTicks();
    }
    m_counterBlinkPhase = 1;
}

// The full redraw brings back a field the last blink may have hidden. The play position is taken
// from the counter, so the counter must hold the final value before this is called.
void CEditorUI::EndCounterEntry()
{
    KillEditorTimer(kEditorBlinkTimer);
    m_timerId = 0;
    DrawCounter();
    SetPlayPosition(CounterTicks());
    m_entry.firstDigit = true;
}

// Takes mouse presses and timer ticks as well as keys. Returns 1 while the entry goes on and 0
// once EndCounterEntry has run.
int CEditorUI::OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // The casts to SHORT keep coordinates left of or above the window negative instead of
        // turning them into large numbers.
        const int field = CounterFieldAt(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        if (field < 0) {
            EndCounterEntry();
            return 0;
        }
        // Runs while m_entry.field still names the old field, which would otherwise stay blank if
        // it was hidden.
        ShowCounterField();
        m_entry.field = field;
        m_entry.firstDigit = true;
        return 1;
    }
    case WM_TIMER:
        if (m_counterBlinkPhase == 1)
            HideCounterField();
        else
            ShowCounterField();
        return 1;
    case WM_KEYDOWN: break;
    default: return 1;
    }
    CEditCounter* counter = Counter();
    if (!counter) {
        EndCounterEntry();
        return 0;
    }
    editpos::BarBeatTick value{counter->Bar(), counter->Beat(), counter->Tick()};
    const int fieldBefore = m_entry.field;
    const editpos::CounterEntry::Outcome outcome = m_entry.Key(static_cast<unsigned>(wParam), value);
    if (m_entry.field != fieldBefore) {
        // The field left is shown again before the next one blinks.
        const int next = m_entry.field;
        m_entry.field = fieldBefore;
        ShowCounterField();
        m_entry.field = next;
    }
    if (outcome == editpos::CounterEntry::kRestore) {
        // The counter goes back first, because EndCounterEntry sets the play position from it.
        counter->SetTicks(m_counterSavedTick);
        SetPlayPosition(static_cast<DWORD>(m_counterSavedTick));
        EndCounterEntry();
        return 0;
    }
    if (outcome == editpos::CounterEntry::kEnd) {
        EndCounterEntry();
        return 0;
    }
    // Up past the last beat or tick carries: the position is taken from the fields as typed.
    const long long ticks = (static_cast<long long>(value.bar) - 1) * editpos::kTicksPerBar +
                            (static_cast<long long>(value.beat) - 1) * editpos::kTicksPerBeat + value.tick;
    // Bars and beats count from 1 and ticks from 0, so 1, 1, 0 gives 0. Beat 0 in bar 1 gives
    // minus kTicksPerBeat, which is held at 0.
    counter->SetTicks(static_cast<int>(ticks < 0 ? 0 : ticks));
    counter->Draw();
    SetPlayPosition(static_cast<DWORD>(counter->GetTicks()));
    (void)lParam;
    return 1;
}
