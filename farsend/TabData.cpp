/*
 * Converts a tab to the line format the service stores and back. BuildTabData writes type, name
 * and content in one pass; ReadTabData takes the same order apart through a LineReader, whose
 * position moves on with each line, so the calls to Next must keep the order of the format.
 */
#include "farsend/TabData.h"

#include <cstdlib>
#include <string>

CString BuildTabData(const TabContent& tab) {
    std::string data;
    if (tab.isList) {
        // A list without items still sends its count: "null", the name, then "0".
        data = (tab.items.empty() ? "null\n" : "list\n") + tab.name.str() + "\n" + std::to_string(tab.items.size()) + "\n";
        for (const TabItem& item : tab.items) data += item.first.str() + "\t" + item.second.str() + "\n";
    } else {
        data = (tab.text.IsEmpty() ? "null\n" : "normal\n") + tab.name.str() + "\n";
        if (!tab.text.IsEmpty()) data += tab.text.str() + "\n";
    }
    return CString(data);
}

namespace {

// Reads lines of a value one at a time; past the end every line is empty.
class LineReader {
public:
    // Keeps a reference to the text, not a copy, so the string must outlive the reader.
    LineReader(const std::string& text, size_t start) : m_text(text), m_at(start) {}
    std::string Next() {
        if (m_at >= m_text.size()) return {};
        const size_t end = m_text.find('\n', m_at);
        std::string line = m_text.substr(m_at, end == std::string::npos ? std::string::npos : end - m_at);
        m_at = end == std::string::npos ? m_text.size() : end + 1;
        // Lines may end in CR LF; a CR left in place would make the comparison with "list" or
        // "null" fail.
        std::erase(line, '\r');
        return line;
    }
    std::string Rest() const { return m_at < m_text.size() ? m_text.substr(m_at) : std::string(); }

private:
    const std::string& m_text;
    size_t m_at;
};

// Bounds the loop that adds items: text without a number or a negative count gives 0, and 5000
// gives 100.
int ItemCount(const std::string& line) {
    const long count = std::strtol(line.c_str(), nullptr, 10);
    if (count <= 0) return 0;
    return count > kMaxTabItems ? kMaxTabItems : (int)count;
}

}  // namespace

std::optional<TabContent> ReadTabData(const CString& value) {
    const std::string& text = value.str();
    if (text.find("<PRE>") == std::string::npos) return std::nullopt;
    LineReader lines(text, text.size() >= 5 ? 5 : text.size());
    TabContent tab;
    const std::string type = lines.Next();
    tab.isList = type == "list";
    tab.name = CString(lines.Next());
    // A tab stored empty brings its name only (its count or text line
    // is not content).
    if (type == "null") return tab;
    if (tab.isList) {
        const int count = ItemCount(lines.Next());
        for (int i = 0; i < count; ++i) {
            const std::string line = lines.Next();
            const size_t cut = line.find('\t');
            if (cut == std::string::npos) tab.items.push_back({CString(), CString(line)});
            else tab.items.push_back({CString(line.substr(0, cut)), CString(line.substr(cut + 1))});
        }
    } else {
        std::string rest = lines.Rest();
        // Takes off the line feed BuildTabData puts after the text, so "abc\n" reads as "abc". The
        // check is needed because pop_back on an empty string is undefined.
        if (!rest.empty()) rest.pop_back();
        tab.text = CString(rest);
    }
    return tab;
}
