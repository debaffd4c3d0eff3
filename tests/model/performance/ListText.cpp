/*
 * Converts session lists to short texts and back, so that tests can state and compare performances
 * as strings. Fill parses and Text prints; Only and Canon first copy the chosen or sorted events
 * into an OwnedList and then print that, which leaves the source list untouched and frees the
 * copies on return.
 */
#include "ListText.h"

#include <cstdio>
#include <sstream>

namespace list_text {

void Fill(CSessionList& list, const std::string& text) {
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        unsigned tick = 0, type = 0, deck = 0;
        int state = 0;
        double value = 0.0;
        // "0:2:0=120" yields four numbers and takes this branch. "500:1:3:0x101" stops at the
        // third colon with three, so it falls through to the state form.
        if (std::sscanf(item.c_str(), "%u:%u:%u=%lf", &tick, &type, &deck, &value) == 4 &&
            item.find('=') != std::string::npos) {
            list.AddTail(new CKorvelEvent(tick, WORD(type), WORD(deck), value));
        } else {
            // %i accepts hex as well as decimal, so the 0x texts printed by Text can be read back.
            // Fields missing from the item stay 0.
            std::sscanf(item.c_str(), "%u:%u:%u:%i", &tick, &type, &deck, &state);
            list.AddTail(new CKorvelEvent(tick, WORD(type), WORD(deck), WORD(state)));
        }
    }
}

std::string Text(const CSessionList& list) {
    std::string out;
    char buf[64];
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(list.GetNext(pos));
        const bool real = e->GetType() == 2 || e->GetType() == 10 || e->GetType() == 13;
        // Types 2, 10 and 13 print their value and not their state, so a difference in state does
        // not show for them.
        if (real)
            std::snprintf(buf, sizeof buf, "%u:%u:%u=%g", unsigned(e->GetTime()), e->GetType(), e->GetDeck(), e->GetValue());
        else
            std::snprintf(buf, sizeof buf, "%u:%u:%u:%#x", unsigned(e->GetTime()), e->GetType(), e->GetDeck(), e->GetState());
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

}  // namespace list_text

#include <algorithm>
#include <vector>

namespace list_text {

std::string Only(const CSessionList& list, const std::string& types, int deck) {
    OwnedList picked;
    // The outer commas force whole-number matches: "1,13" becomes ",1,13,", in which ",3," is not
    // found. The list must be written without spaces.
    const std::string wanted = "," + types + ",";
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CKorvelEvent* e = static_cast<const CKorvelEvent*>(list.GetNext(pos));
        if (wanted.find("," + std::to_string(e->GetType()) + ",") == std::string::npos) continue;
        if (deck >= 0 && e->GetDeck() != deck) continue;
        picked.AddTail(new CKorvelEvent(*e));
    }
    return Text(picked);
}

std::string Canon(const CSessionList& list) {
    std::vector<const CKorvelEvent*> events;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        events.push_back(static_cast<const CKorvelEvent*>(list.GetNext(pos)));
    // Stable because the value is not a sort key: two tempo events that differ only in value keep
    // their list order.
    std::stable_sort(events.begin(), events.end(), [](const CKorvelEvent* a, const CKorvelEvent* b) {
        if (a->GetTime() != b->GetTime()) return a->GetTime() < b->GetTime();
        if (a->GetType() != b->GetType()) return a->GetType() < b->GetType();
        if (a->GetDeck() != b->GetDeck()) return a->GetDeck() < b->GetDeck();
        return a->GetState() < b->GetState();
    });
    OwnedList sorted;
    for (const CKorvelEvent* e : events) sorted.AddTail(new CKorvelEvent(*e));
    return Text(sorted);
}

}  // namespace list_text
