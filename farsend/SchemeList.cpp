/*
 * Reads name and file pairs from the split reply, loading each preview before its name is kept.
 */
#include "farsend/SchemeList.h"

#include "common/TrackInfoBlock.h"
#include "farsend/ReplyTokens.h"

std::vector<CString> ReadSchemeList(const CString& value,
                                    const std::function<bool(int index, const CString& file)>& loadPreview) {
    const std::vector<std::string> items = SplitReplyTokens(value, kSchemeListChars);
    std::vector<CString> names;
    for (size_t i = 0; i + 1 < items.size() && names.size() < (size_t)kMaxSchemes; i += 2) {
        // The service names a file of the previews' folder, never a path.
        if (!IsBarePictureName(items[i + 1]) || !loadPreview((int)names.size(), CString(items[i + 1]))) break;
        // Added only after the preview loaded, so the position passed to loadPreview becomes the
        // name's own index.
        names.emplace_back(items[i]);
    }
    return names;
}
