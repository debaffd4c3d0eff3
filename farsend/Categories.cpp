#include "farsend/Categories.h"

std::vector<CString> CategoryNames(const CString& value) {
    std::vector<CString> names;
    const std::string& text = value.str();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("//", start);
        std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t colon = item.find(':');
        if (colon != std::string::npos) item.erase(0, colon + 1);
        std::erase(item, '\n');
        std::erase(item, '\r');
        names.emplace_back(item);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return names;
}
