/*
 * Builds the request text of a query and cuts values out of its reply. Names and values share one
 * escaping routine, while the path only has its blanks replaced.
 */
#include "farsend/WebQueryText.h"

#include <string>

namespace {

bool NeedsEscape(unsigned char c) {
    switch (c) {
    case '&': case '=': case '#': case '%': case '+': case ' ': case '"':
        return true;
    default:
        return c < 0x20 || c >= 0x7F;
    }
}

void AppendEscaped(std::string& out, const CString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    // Bytes are taken as unsigned, so the shift yields 0 to 15: byte 0xE9 becomes "%E9".
    for (unsigned char c : text.str()) {
        if (NeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += (char)c;
        }
    }
}

}  // namespace

CString BuildQueryText(const CString& path, const std::vector<QueryParam>& params) {
    CString pathPart = path;
    pathPart.Replace(" ", "%20");
    std::string text = pathPart.str();
    for (const QueryParam& p : params) {
        AppendEscaped(text, p.name);
        text += '=';
        AppendEscaped(text, p.value);
        text += '&';
    }
    return CString(text);
}

CString EscapeQueryValue(const CString& text) {
    std::string out;
    AppendEscaped(out, text);
    return CString(out);
}

CString FindReplyValue(const CString& reply, const CString& key, bool& found) {
    const std::string& text = reply.str();
    // An empty key counts as not found; find would otherwise match it at position 0.
    const size_t at = key.IsEmpty() ? std::string::npos : text.find(key.str());
    found = at != std::string::npos;
    if (!found) return CString();
    // In "MIXresult::7::" the key ends at 11 and the next "::" is at 12, which gives "7".
    const size_t start = at + key.str().size();
    const size_t end = text.find("::", start);
    if (end == std::string::npos) return CString();
    return CString(text.substr(start, end - start));
}
