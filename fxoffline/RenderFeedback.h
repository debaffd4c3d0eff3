#pragma once
// What a render shows while it runs: the wait cursor, the animated status
// text that steps once per sample, and an information box. The studio's own
// feedback (Windows) is used unless a program installs another one (tests
// record it); the host build shows nothing.
#include "mfc/WinTypes.h"

class RenderFeedback {
public:
    virtual ~RenderFeedback() = default;
    // Shows the wait cursor; returns what to hand back to RestoreCursor.
    virtual void* ShowWaitCursor() = 0;
    virtual void RestoreCursor(void* previous) = 0;
    virtual void BeginStatus(const char* text) = 0;
    virtual void StepStatus() = 0;
    virtual void ShowText(const char* text) = 0;
};

// Installs the feedback of every render (null: the studio's own). The
// object stays the caller's.
void SetRenderFeedback(RenderFeedback* feedback);
RenderFeedback& CurrentRenderFeedback();

// The wait cursor for a scope.
class RenderWaitCursor {
public:
    RenderWaitCursor() : m_previous(CurrentRenderFeedback().ShowWaitCursor()) {}
    ~RenderWaitCursor() { CurrentRenderFeedback().RestoreCursor(m_previous); }
    RenderWaitCursor(const RenderWaitCursor&) = delete;
    RenderWaitCursor& operator=(const RenderWaitCursor&) = delete;

private:
    void* m_previous;
};
