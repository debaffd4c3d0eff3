#pragma once
// The bubble-help text file (ehelp.txt): records of a key line (any line
// with a double quote; the key is the line without its quotes), a title line
// (a note in brackets may follow the title) and text lines up to a line
// holding "#E#". Read line by line; CR LF and LF both end a line.
#include <string>
#include <vector>

#include "mfc/String.h"

// One record of the help file.
struct CBubbleHelpEntry {
    CString key;
    CString title;  // the title line up to its first "("
    CString note;   // from that "(" to the end of the line, or empty
    CString text;   // the text lines joined by carriage returns
};

using CBubbleHelpEntryList = std::vector<CBubbleHelpEntry>;

// Every complete record of `text` in file order. A record still open at the
// end is dropped.
CBubbleHelpEntryList ParseHelpText(const std::string& text);

// Reads the file at `path` into `entries` (emptied first); false when it
// cannot be read or holds no complete record.
bool ReadHelpEntries(const char* path, CBubbleHelpEntryList& entries);

// The first entry in file order whose key is `key` (case counts), or null.
const CBubbleHelpEntry* FindHelpEntry(const CBubbleHelpEntryList& entries, const char* key);
