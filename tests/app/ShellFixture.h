#pragma once
// A studio shell in a test process: a main window, a renderer object that
// only holds the room code (no DirectDraw), an empty song from the main
// pool, and the rooms as recording stand-ins. Boxes are answered by the
// class library's box seam and recorded.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

class CSong;

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The room the renderer shows.
    void EnterRoom(int room);
    int Dispatch(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The rooms that received message, in order.
    std::vector<std::string> RoomsThatGot(UINT message) const;
    bool Called(const char* stubName) const;

    HWND m_window = nullptr;
    CSong* m_song = nullptr;
    std::vector<std::string> m_boxes;
    int m_boxAnswer = IDOK;
};
