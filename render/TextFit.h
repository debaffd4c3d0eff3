#pragma once
// The rule that shortens an LCD text to fit its display. A "~q" marker
// splits the text into a head, which may be shortened, and a tail, which is
// always kept (a mix title's size part). The head loses characters from its
// end, then any blanks before the cut, and gets "..." in their place; a
// head of one character is never shortened.
#include <functional>
#include <string>

// Width in pixels of a text drawn on one line.
using TextMeasurer = std::function<int(const std::string& text)>;

std::string FitText(const std::string& text, int width, const TextMeasurer& measure);
