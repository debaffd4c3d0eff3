/*
 * Routes message boxes and dialogs into the fixture's lists for the length of one test. The hooks
 * capture the fixture itself, so TearDown has to remove them before it is destroyed.
 */
#include "tests/util/BoxRecorder.h"

#include "tests/util/Fakes.h"
#include "util/USBController.h"

void BoxRecorder::SetUp() {
    fakes::Reset();
    SetMessageBoxHook([this](HWND owner, const char* text, const char* caption, UINT type) {
        boxes.push_back({owner, text, caption, type, g_USBController.suspended});
        if (answers.empty()) return IDOK;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    });
    SetDialogHook([this](UINT id, CDialog&) -> INT_PTR {
        dialogs.push_back(id);
        return IDCANCEL;
    });
}

void BoxRecorder::TearDown() {
    ClearBoxHooks();
    fakes::Reset();
}
