#pragma once
// A test fixture whose message boxes answer themselves: each box is recorded
// and answered from a queue (IDOK when the queue is empty). Dialogs that a
// test does not drive itself end with IDCANCEL.
#include "mfc/BoxSeam.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

struct RecordedBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int controllerSuspended;  // the bridge's state while the box was open
};

class BoxRecorder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<RecordedBox> boxes;
    std::deque<int> answers;
    std::vector<UINT> dialogs;  // ids of the dialogs that were asked for
};
