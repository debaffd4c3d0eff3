/*
 * Turns the help file's text into a list of entries and looks them up by key. ReadHelpEntries
 * loads the whole file and hands it to ParseHelpText, a line-by-line state machine that fills one
 * entry at a time and appends it when its end marker arrives. FindHelpEntry returns a pointer into
 * the caller's list, so the result must not be used after that list changes.
 */
#include "render/BubbleHelpFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The title line: the note is the part from the first "(" on; a title that
// begins with W stands one blank in from the bubble's edge.
void SplitTitle(const std::string& line, CBubbleHelpEntry& entry)
{
    // "Wave (F2)" gives the title " Wave ", its trailing blank kept, and the note "(F2)"; with no
    // bracket, substr takes the whole line.
    const std::size_t bracket = line.find('(');
    std::string title = line.substr(0, bracket);
    if (!title.empty() && title[0] == 'W')
        title.insert(title.begin(), ' ');
    entry.title = CString(title);
    entry.note = bracket == std::string::npos ? CString() : CString(line.substr(bracket));
}

}  // namespace

CBubbleHelpEntryList ParseHelpText(const std::string& text)
{
    enum class Expect { Key, Title, FirstText, MoreText };
    CBubbleHelpEntryList entries;
    CBubbleHelpEntry entry;
    std::string body;
    Expect expect = Expect::Key;

    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        switch (expect) {
        case Expect::Key:
            if (line.find('"') == std::string::npos)
                break;
            entry = CBubbleHelpEntry();
            line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
            entry.key = CString(line);
            expect = Expect::Title;
            break;
        // The line after a key is the title whatever it holds, even a quote or "#E#".
        case Expect::Title:
            SplitTitle(line, entry);
            body.clear();
            expect = Expect::FirstText;
            break;
        case Expect::FirstText:
        case Expect::MoreText:
            if (line.find("#E#") != std::string::npos) {
                entry.text = CString(body);
                entries.push_back(entry);
                expect = Expect::Key;
                break;
            }
            // MoreText records that a line was already added, so an empty first line still gets
            // its separator, which a test for an empty body would miss.
            if (expect == Expect::MoreText)
                body += '\r';
            body += line;
            expect = Expect::MoreText;
            break;
        }
    }
    return entries;
}

bool ReadHelpEntries(const char* path, CBubbleHelpEntryList& entries)
{
    entries.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entries = ParseHelpText(text);
    return !entries.empty();
}

const CBubbleHelpEntry* FindHelpEntry(const CBubbleHelpEntryList& entries, const char* key)
{
    for (const CBubbleHelpEntry& entry : entries)
        if (std::strcmp(entry.key, key) == 0)
            return &entry;
    return nullptr;
}
