// Editing passes of the SWEV automation list.
#include "mixer/RealTimeDSPAutomation.h"

#include <algorithm>

namespace {

FxTriple StateTriple(DWORD time, DWORD flags) { return FxTriple{time, kFxStateTriple, flags}; }

// Copies (and, with remove, takes out) the triples in [first, last], stopping
// at the first one past last; the clip starts and ends with the state.
FxTripleList TakeRange(FxTripleList& main, DWORD first, DWORD last, bool remove) {
    FxTripleList clip;
    const DWORD s0 = FxStateAt(main, first);
    DWORD s1 = FxStateAt(main, last);
    if (s0 & kFxStateOnBits) clip.push_back(StateTriple(0, s0));
    size_t i = 0;
    while (i < main.size() && main[i].time < first) ++i;
    const size_t begin = i;
    while (i < main.size() && main[i].time <= last) {
        const FxTriple& t = main[i];
        clip.push_back(FxTriple{t.time - first, t.position, t.flags});
        if (IsStateTriple(t)) s1 = t.flags;
        ++i;
    }
    if (remove) main.erase(main.begin() + static_cast<std::ptrdiff_t>(begin), main.begin() + static_cast<std::ptrdiff_t>(i));
    // The clip ends with the effects off, keeping the preset index.
    clip.push_back(StateTriple(last - first, s1 & 0xFFFF0000));
    return clip;
}

}  // namespace

DWORD FxStateAt(const FxTripleList& list, DWORD t) {
    DWORD flags = 0;
    for (const FxTriple& triple : list)
        if (IsStateTriple(triple) && triple.time <= t) flags = triple.flags;
    return flags;
}

void FxInsertSorted(FxTripleList& list, const FxTriple& triple) {
    auto at = std::find_if(list.begin(), list.end(), [&](const FxTriple& t) { return t.time > triple.time; });
    list.insert(at, triple);
}

void FxShiftAfter(FxTripleList& list, DWORD bound, DWORD delta) {
    for (FxTriple& t : list)
        if (t.time > bound) t.time += delta;
}

void FxShiftBackAfter(FxTripleList& list, DWORD bound, DWORD delta) {
    for (FxTriple& t : list)
        if (t.time > bound) t.time -= delta;
}

FxTripleList FxCopyRange(const FxTripleList& main, DWORD first, DWORD last) {
    FxTripleList copy = main;
    return TakeRange(copy, first, last, false);
}

FxTripleList FxCutRange(FxTripleList& main, DWORD first, DWORD last) {
    const DWORD s0 = FxStateAt(main, first);
    const DWORD atLast = FxStateAt(main, last);
    FxTripleList clip = TakeRange(main, first, last, true);
    // Effects off just before the gap and back on just after it. With
    // first = 0 the time wraps to 0xFFFFFFFF and the triple lands at the end.
    if (s0 & kFxStateOnBits) FxInsertSorted(main, StateTriple(first - 1, s0 & 0xFFFF0000));
    if (atLast & kFxStateOnBits) FxInsertSorted(main, StateTriple(last + 1, atLast | kFxStateOnBits));
    return clip;
}

void FxDeleteRange(FxTripleList& main, DWORD first, DWORD last, FxTripleList* clip) {
    FxTripleList cut = FxCutRange(main, first, last);
    if (clip) *clip = cut;
    FxShiftBackAfter(main, last, last - first);
}

void FxReplaceRange(FxTripleList& main, DWORD first, DWORD last, const FxTripleList& source) {
    if (source.empty()) return;
    FxCutRange(main, first, last);
    for (const FxTriple& t : source)
        if (t.time >= first && t.time <= last) FxInsertSorted(main, t);
}

void FxInsertClip(FxTripleList& main, DWORD first, DWORD last, const FxTripleList& clip) {
    if (clip.empty()) return;
    FxShiftAfter(main, last, last - first);
    for (const FxTriple& t : clip) FxInsertSorted(main, FxTriple{first + t.time, t.position, t.flags});
}
