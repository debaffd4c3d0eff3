/*
 * Cuts the service's typed-name lists into type and name: "1:Rock//2:Jazz" gives two items, and
 * "7:Drum:Bass" gives type "7" with the name "Drum:Bass". An empty value still yields one item,
 * with both parts empty.
 */
#include "farsend/Categories.h"

#include <string>

namespace {

CString WithoutLineBreaks(std::string text) {
    std::erase(text, '\n');
    std::erase(text, '\r');
    return CString(text);
}

}  // namespace

std::vector<TypedName> SplitTypedNames(const CString& value) {
    std::vector<TypedName> items;
    const std::string& text = value.str();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("//", start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t colon = item.find(':');
        if (colon == std::string::npos) items.push_back({CString(), WithoutLineBreaks(item)});
        else items.push_back({WithoutLineBreaks(item.substr(0, colon)), WithoutLineBreaks(item.substr(colon + 1))});
        if (end == std::string::npos) break;
        // After a trailing "//" start equals the text's length, which substr accepts, so the list
        // ends with an empty item.
        start = end + 2;
    }
    return items;
}

std::vector<CString> CategoryNames(const CString& value) {
    std::vector<CString> names;
    for (const TypedName& item : SplitTypedNames(value)) names.push_back(item.name);
    return names;
}
