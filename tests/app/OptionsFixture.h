#pragma once
// The settings the options pages work on: fresh preferences and performance
// settings, a program folder of the test's own with a Drivers folder, a
// product key of the test's own, and message boxes recorded.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A file in the program folder's Drivers folder.
    bool DriversFileExists(const char* name) const;
    // A page's dialog template made a child of a hidden window, so its
    // controls can be set and read back without a sheet.
    HWND Parent();

    std::string m_dir;  // the program folder, ending with a backslash
    std::vector<std::string> m_boxes;
    HWND m_parent = nullptr;
};
