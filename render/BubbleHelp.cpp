/*
 * Holds the current hover topic and turns it into at most one popup bubble. Hover code sets a
 * topic and calls ArmTimer; the main window's timer then leads to ShowBubble, which picks a help
 * entry or the short text and creates a CBubbleWnd. HideBubble undoes this, and ShowBubble starts
 * with it, so a new bubble replaces the old one. m_bArmed stays set from arming until a bubble's
 * window reports its destruction.
 */
#include "render/BubbleHelp.h"

#include "app/MainWindow.h"
#include "model/Song.h"
#include "render/BubbleWnd.h"
#include "util/Processes.h"
#include "util/ResStrings.h"

CBubbleHelp* g_pBubbleHelp = nullptr;
CGraphicDD* g_pHoverSprite = nullptr;
int g_LastHoverCode = 0;

const char CBubbleHelp::kWindowClass[] = "VelmaroBubble";

namespace {

bool IsBlankAfterTrim(CString text)
{
    text.Trim();
    return text.IsEmpty();
}

}  // namespace

CBubbleHelp::CBubbleHelp() : CBubbleHelp(GetProgramFolder() + "\\Drivers\\ehelp.txt") {}

CBubbleHelp::CBubbleHelp(const char* helpPath)
{
    ReadHelpFile(helpPath);
    RegisterWindowClass();
}

CBubbleHelp::~CBubbleHelp()
{
    // The window must go while this object is alive, since its WM_NCDESTROY calls
    // OnBubbleDestroyed here.
    HideBubble();
}

void CBubbleHelp::RegisterWindowClass()
{
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = CBubbleWnd::WindowProc;
    wc.hInstance = g_hInstance;
    wc.lpszClassName = kWindowClass;
    ::RegisterClassA(&wc);  // a second manager finds it registered
}

BOOL CBubbleHelp::ReadHelpFile(const char* path)
{
    // A bubble on the screen draws from the entries about to be replaced.
    if (m_pBubble)
        HideBubble();
    m_pShownEntry = nullptr;
    return ReadHelpEntries(path, m_entries);
}

void CBubbleHelp::ClearTopic()
{
    if (m_bArmed)
        return;
    m_key.Empty();
    m_text.Empty();
}

void CBubbleHelp::SetTopic(LPCTSTR key, UINT stringId)
{
    m_key = key;
    m_text = stringId ? LoadResString(stringId) : CString();
}

void CBubbleHelp::SetTopicText(LPCTSTR key, LPCTSTR text)
{
    m_key = key;
    m_text = text;
}

CString CBubbleHelp::GetLookupKey() const { return m_bHelpOn ? m_key : CString(); }

BOOL CBubbleHelp::HasContent() const
{
    return !IsBlankAfterTrim(m_bHelpOn ? GetLookupKey() : m_text);
}

void CBubbleHelp::ArmTimer()
{
    m_bArmed = TRUE;
    if (!HasContent() || IsBubbleShown())
        return;
    m_pAnchor = g_pHoverSprite;
    if (g_hMainWnd)
        ::SetTimer(g_hMainWnd, kTimerId, kDelayMs, nullptr);
}

void CBubbleHelp::ShowBubble()
{
    // Also kills the timer, so the repeating Windows timer fires once per arming.
    HideBubble();
    if (!HasContent())
        return;
    const CString key = GetLookupKey();
    // An unknown key gives null, and the bubble then falls back to m_text.
    m_pShownEntry = key.IsEmpty() ? nullptr : FindEntry(key);
    // While the mix plays only the short texts show.
    if (g_pSong && g_pSong->IsPlaying())
        m_pShownEntry = nullptr;

    const HWND main = g_hMainWnd;
    if (!m_bAllowed || !main || ::GetForegroundWindow() != main) {
        ArmTimer();  // the bubble follows once the window is in front
        return;
    }
    m_pBubble = new CBubbleWnd(this, m_pShownEntry, m_text, m_pAnchor);
    if (!m_pBubble->Create(kWindowClass, main)) {
        delete m_pBubble;
        m_pBubble = nullptr;
        return;
    }
    // Showing the popup activates it, so the keyboard focus is handed back to the main window.
    if (!m_hFocusWnd)
        m_hFocusWnd = main;
    ::SetFocus(m_hFocusWnd);
}

void CBubbleHelp::HideBubble()
{
    // Comes before the early return so that a bubble still waiting for its delay is cancelled too.
    if (g_hMainWnd)
        ::KillTimer(g_hMainWnd, kTimerId);
    if (!m_pBubble)
        return;
    CBubbleWnd* bubble = m_pBubble;
    if (m_hFocusWnd)
        ::SetFocus(m_hFocusWnd);
    ::ShowWindow(bubble->GetSafeHwnd(), SW_HIDE);
    // Has to come before RestoreUnder, which clears the saved rectangle and may invalidate the
    // same area; validating afterwards would cancel that repaint.
    if (m_hFocusWnd) {
        // The bubble's area needs no repaint: its pixels come back below.
        RECT area = bubble->GetSavedRect();
        ::MapWindowPoints(nullptr, m_hFocusWnd, reinterpret_cast<POINT*>(&area), 2);
        ::ValidateRect(m_hFocusWnd, &area);
    }
    bubble->RestoreUnder();
    delete bubble;  // destroys the window
    m_pBubble = nullptr;
    m_hFocusWnd = nullptr;
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
}

BOOL CBubbleHelp::IsBubbleShown() const { return m_pBubble && m_pBubble->GetSafeHwnd(); }

void CBubbleHelp::AllowBubbles(BOOL allow)
{
    m_bAllowed = allow;
    if (!allow)
        HideBubble();
}
