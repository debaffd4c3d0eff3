/*
 * Cuts a reply into words in one pass over a bounded copy.
 */
#include "farsend/ReplyTokens.h"

namespace {

bool IsSeparator(char c) { return c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// With maxChars 4, "ab", tab, "cd" gives only "ab", as "cd" is cut; "ab", tab, "c", tab gives both
// words.
std::vector<std::string> SplitReplyTokens(const CString& text, size_t maxChars) {
    const std::string& all = text.str();
    const std::string copy = all.substr(0, maxChars);
    // A word the work copy cuts in two is not read at all.
    const bool cutWord = all.size() > maxChars && !IsSeparator(all[maxChars]);
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < copy.size()) {
        size_t stop = start;
        while (stop < copy.size() && !IsSeparator(copy[stop])) ++stop;
        if (stop == copy.size() && cutWord) break;
        // Neighbouring separators, as in a CR LF pair, yield no word.
        if (stop > start) tokens.push_back(copy.substr(start, stop - start));
        start = stop + 1;
    }
    return tokens;
}
