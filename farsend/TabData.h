#pragma once
// A custom tab of the personal page as the service stores it: a list tab
// ("Links", "Gigs": two-column items) or a text tab (free text).
//
// Sent (the form field "data"): lines ended by a line feed. A list tab:
// "list" (or "null" when it has no items), the name, the item count, then
// one line per item, its two columns joined by a tab. A text tab: "normal"
// (or "null" when the text is empty), the name, then the text and a line
// feed when there is text.
//
// Read back: the value holds "<PRE>"; the type runs from just after a
// leading "<PRE>" to the first line end, the name is the next line. A list
// tab goes on with its count and one line per item, split at the first tab
// (a line without a tab is all second column; a missing line an empty item);
// a text tab's text is the rest of the value less its last character. A
// tab stored as "null" reads as its name alone.
#include "mfc/String.h"

#include <optional>
#include <vector>

// Items read from a list tab: the page adds at most five by hand, the
// service's count is taken up to this bound.
constexpr int kMaxTabItems = 100;

struct TabItem {
    CString first;
    CString second;
    bool operator==(const TabItem&) const = default;
};

struct TabContent {
    bool isList = false;
    CString name;
    std::vector<TabItem> items;  // list tabs
    CString text;                // text tabs
};

CString BuildTabData(const TabContent& tab);
// Empty when the value holds no "<PRE>".
std::optional<TabContent> ReadTabData(const CString& value);
