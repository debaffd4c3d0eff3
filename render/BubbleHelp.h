#pragma once
// Bubble help: when the pointer rests on a control, a small popup stands
// above it. With help off it shows the control's short name from the string
// table; with help on, the control's entry of the help file ehelp.txt (a
// bold title, an italic note beside it and a paragraph of text). The hover
// tests of the rooms set the topic; the manager arms the main window's timer
// 98 and shows the bubble 80 ms later.
#include "mfc/String.h"
#include "render/BubbleHelpFile.h"

#include <windows.h>

class CBubbleWnd;
class CGraphicDD;

class CBubbleHelp {
public:
    static constexpr UINT kTimerId = 98;
    static constexpr UINT kDelayMs = 80;

    // Reads <program folder>\Drivers\ehelp.txt.
    CBubbleHelp();
    // Reads the help file at helpPath (tests).
    explicit CBubbleHelp(const char* helpPath);
    ~CBubbleHelp();
    CBubbleHelp(const CBubbleHelp&) = delete;
    CBubbleHelp& operator=(const CBubbleHelp&) = delete;

    // True when at least one record was read; an unreadable file reads nothing.
    BOOL ReadHelpFile(const char* path);

    // The topic: a key of the help file and a short text.
    void ClearTopic();  // nothing while armed
    void SetTopic(LPCTSTR key, UINT stringId);  // 0: no text
    void SetTopicText(LPCTSTR key, LPCTSTR text);
    void SetText(LPCTSTR text) { m_text = text; }
    CString GetText() const { return m_text; }
    const CString& GetKey() const { return m_key; }

    BOOL ToggleHelp() { return m_bHelpOn = !m_bHelpOn; }
    BOOL IsHelpOn() const { return m_bHelpOn; }
    // The topic key while help is on, else empty.
    CString GetLookupKey() const;
    BOOL HasContent() const;
    const CBubbleHelpEntry* FindEntry(LPCTSTR key) const { return FindHelpEntry(m_entries, key); }

    void ArmTimer();
    BOOL IsArmed() const { return m_bArmed; }
    // Timer 98 of the main window.
    void ShowBubble();
    void HideBubble();
    // A bubble window exists (one destroyed from outside, or with its owner, does not count).
    BOOL IsBubbleShown() const;
    void AllowBubbles(BOOL allow);
    CGraphicDD* GetAnchor() const { return m_pAnchor; }
    const CBubbleHelpEntry* GetShownEntry() const { return m_pShownEntry; }
    CBubbleWnd* GetBubbleWindow() const { return m_pBubble; }

    // The bubble window tells its manager that it is gone.
    void OnBubbleDestroyed() { m_bArmed = FALSE; }

    static const char kWindowClass[];

private:
    void RegisterWindowClass();

    BOOL m_bHelpOn = FALSE;
    BOOL m_bArmed = FALSE;
    CBubbleHelpEntryList m_entries;
    CGraphicDD* m_pAnchor = nullptr;
    CString m_key;
    CString m_text;
    const CBubbleHelpEntry* m_pShownEntry = nullptr;
    CBubbleWnd* m_pBubble = nullptr;
    BOOL m_bAllowed = TRUE;
    HWND m_hFocusWnd = nullptr;
};

// The bubble-help manager, made by the start-up after the graphics.
extern CBubbleHelp* g_pBubbleHelp;
// The sprite under the pointer that the last hover test named (the
// bubble's anchor), and the hover code a bubble was last armed for.
extern CGraphicDD* g_pHoverSprite;
extern int g_LastHoverCode;
