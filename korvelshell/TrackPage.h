#pragma once
// The "Track Copyright Information" property page.
#include <windows.h>
#include <prsht.h>

#include <string>

// The page's life-cycle callback: releases the handler object with the page.
UINT CALLBACK TrackPageCallback(HWND window, UINT message, LPPROPSHEETPAGEW page);
// The page's dialog procedure.
INT_PTR CALLBACK TrackPageDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Copies source, turning backslash-n into a line break and backslash-t into
// a tab; returns the number of line breaks made.
int ExpandEscapes(std::string& destination, const std::string& source);

// The two columns of the page: labels beside values, each value starting on
// the line of its label (labels of two lines, values of several).
struct TrackColumns {
    std::wstring labels;
    std::string values;
};
TrackColumns BuildTrackColumns(const std::wstring& authorLabel, const std::wstring& publishingLabel,
                               const std::wstring& recordingLabel, const char* author,
                               const char* publishingContact, const char* recordingContact);
