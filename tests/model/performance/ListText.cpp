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
        if (std::sscanf(item.c_str(), "%u:%u:%u=%lf", &tick, &type, &deck, &value) == 4 &&
            item.find('=') != std::string::npos) {
            list.AddTail(new CKorvelEvent(tick, WORD(type), WORD(deck), value));
        } else {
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
        if (real)
            std::snprintf(buf, sizeof buf, "%u:%u:%u=%g", e->GetTime(), e->GetType(), e->GetDeck(), e->GetValue());
        else
            std::snprintf(buf, sizeof buf, "%u:%u:%u:%#x", e->GetTime(), e->GetType(), e->GetDeck(), e->GetState());
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

}  // namespace list_text
