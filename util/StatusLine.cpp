/*
 * Animates a status text by redrawing it with a growing row of dots, and steps an optional
 * progress bar along with it. The text, dot count and bar are file-level state, so there is one
 * animation at a time. A task begins with the text, may create the bar and then set its range,
 * calls the step function as work proceeds, and ends by destroying the bar.
 */
#include "util/StatusLine.h"

#include "app/MainWindow.h"
#include "render/SongUI.h"
#include "util/ResStrings.h"
#include "util/UtilResources.h"

#include <string>

namespace {

const size_t kMaxLine = 259;

std::string g_statusText;
int g_dotCount = 0;
int g_dotLimit = kStatusDotLimit;
CProgressCtrl* g_statusProgress = nullptr;

void DrawStatusLine(int dots) {
    std::string line = g_statusText + std::string(dots, '.');
    // A 250-character text therefore shows at most 9 dots.
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    if (g_pSongUI) g_pSongUI->DrawTitleText(line.c_str());
}

}  // namespace

int BeginStatusAnimation(const char* text) {
    g_statusText = text ? text : "";
    if (g_statusText.size() > kMaxLine) g_statusText.resize(kMaxLine);
    g_dotCount = 0;
    g_dotLimit = kStatusDotLimit;
    DrawStatusLine(0);
    return 1;
}

void BeginStatusAnimationVoid(const char* text) { BeginStatusAnimation(text); }

int StepStatusAnimation() {
    // The first step draws no dots and the 36th draws 35; the 37th starts over with none and
    // leaves the count at 0, so the 38th draws none as well.
    if (g_dotCount < g_dotLimit) {
        DrawStatusLine(g_dotCount);
        ++g_dotCount;
    } else {
        g_dotCount = 0;
        DrawStatusLine(0);
    }
    if (g_statusProgress) g_statusProgress->StepIt();
    return 1;
}

void EndStatusAnimation() {
    if (!g_statusProgress) return;
    g_statusProgress->DestroyWindow();
    delete g_statusProgress;
    g_statusProgress = nullptr;
}

void CreateStatusProgress(CWnd* window, int dy, int dx, int width, int height) {
    if (!window || !window->GetSafeHwnd()) return;
    if (width == 0) width = 140;
    if (height == 0) height = 20;
    RECT frame;
    window->GetWindowRect(&frame);
    int cx = (frame.left + frame.right) / 2;
    int cy = (frame.top + frame.bottom) / 2;
    RECT rect;
    rect.left = cx + dx - width / 2;
    rect.top = cy + dy - height / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    // Callers end one animation before they start the next.
    EndStatusAnimation();
    auto* progress = new CProgressCtrl;
    if (!progress->Create(WS_CHILD, rect, window->GetSafeHwnd(), 1)) {
        // The global stays null after a failed creation, and later range, step and end calls then
        // skip the bar.
        delete progress;
        return;
    }
    g_statusProgress = progress;
}

void SetStatusProgressRange(int steps) {
    g_dotCount = 0;
    if (!g_statusProgress) return;
    // ShowLoadingTrackStatus passes 18, giving 0..19, so its 18th step still leaves the bar one
    // short of full.
    g_statusProgress->SetRange32(0, steps < 3 ? 3 : steps + 1);
    g_statusProgress->SetStep(1);
    g_statusProgress->SetPos(0);
}

void ShowLoadingTrackStatus(CWnd* window) {
    BeginStatusAnimation(LoadResString(IDS_LOADING_TRACK));
    if (g_pSongUI && g_pSongUI->m_room == kRoomRemixingStudio)
        CreateStatusProgress(window, 85, 48, 88, 8);
    else
        CreateStatusProgress(g_pMainWnd, -218, 164, 88, 8);
    SetStatusProgressRange(18);
}

CProgressCtrl* GetStatusProgress() { return g_statusProgress; }
