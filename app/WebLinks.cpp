/*
 * Compares a lower-case copy of the text with two schemes, so capitals do not matter.
 */
#include "app/WebLinks.h"

#include <cctype>
#include <cstring>
#include <string>

int IsWebLink(const char* text)
{
    if (!text) return 0;
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http://", "https://"}) {
        const size_t length = std::strlen(scheme);
        if (lower.compare(0, length, scheme) != 0) continue;
        // Nothing after the scheme, or a further slash, means that there is no host.
        if (lower.size() == length || lower[length] == '/' || lower[length] == '\\') return 0;
        return lower.find_first_of(" \t\r\n\"") == std::string::npos ? 1 : 0;
    }
    return 0;
}
