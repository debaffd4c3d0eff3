/*
 * Cuts the head one character at a time and measures the whole candidate text again after each
 * cut.
 */
#include "render/TextFit.h"

std::string FitText(const std::string& text, int width, const TextMeasurer& measure)
{
    static const std::string kMarker = "~q";
    std::string head = text, tail;
    const size_t marker = text.find(kMarker);
    if (marker != std::string::npos) {
        head = text.substr(0, marker);
        tail = text.substr(marker + kMarker.size());
    }
    std::string shown = head + tail;
    while (head.size() >= 2 && measure(shown) > width) {
        head.pop_back();
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        // Rebuilt from the bare head, so repeated cuts don't pile up dots.
        shown = head + "..." + tail;
    }
    return shown;
}
