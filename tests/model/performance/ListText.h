#pragma once
// Performances written and read as short texts, one event per item:
// "tick:type:deck:state" or, for events with a real value, "tick:type:deck=value"
// (e.g. "0:2:0=120" a tempo, "500:2:0=0" the end marker).
#include "model/SessionList.h"

#include <string>

namespace list_text {

// Appends the events of the text in their order (no sorting).
void Fill(CSessionList& list, const std::string& text);
std::string Text(const CSessionList& list);
// Deletes the events before the list itself goes.
struct OwnedList : CSessionList {
    ~OwnedList() override { Clear(); }
};

}  // namespace list_text

namespace list_text {

// Only the events of the given types ("1,3" ...) and, when deck >= 0, with that deck field.
std::string Only(const CSessionList& list, const std::string& types, int deck = -1);
// The events sorted by tick, type, deck and state: for passes whose order
// within a tick does not matter.
std::string Canon(const CSessionList& list);

}  // namespace list_text
