#include "util/FitPath.h"

#include "common/PathNames.h"

namespace {

// "..." + the name with its first characters dropped until it fits (or is gone).
CString CutNameFront(CString name, int width, const TextWidthFn& measure) {
    CString text;
    do {
        name = name.Mid(1);
        text = "..." + name;
    } while (measure(text) >= width && !name.IsEmpty());
    return text;
}

// The folder with its last characters dropped until it fits, tail + suffix.
CString CutFolderBack(CString folder, const char* suffix, int width, const TextWidthFn& measure) {
    CString text;
    do {
        folder = folder.Left(folder.GetLength() - 1);
        text = folder + suffix;
    } while (measure(text) >= width && !folder.IsEmpty());
    return text;
}

}  // namespace

CString FitPathToWidth(const CString& path, const CString& contentRoot, int width, const TextWidthFn& measure) {
    CString shortForm;
    if (!contentRoot.IsEmpty() && path.Left(contentRoot.GetLength()) == contentRoot)
        shortForm = "..." + path.Mid(contentRoot.GetLength());

    int lastWidth = measure(path);
    if (lastWidth <= width) return path;
    if (!shortForm.IsEmpty()) {
        lastWidth = measure(shortForm);
        if (lastWidth <= width) return shortForm;
    }

    CString folder = PathFolder(path);
    CString name = PathFileName(path);
    if (measure(name) > width) return CutNameFront(name, width, measure);
    if (name.IsEmpty()) return CutFolderBack(folder, "...", width, measure);
    // The name fits but the path does not: cut the folder and keep the name;
    // when no part of the folder fits, the name is cut after all.
    CString tail = "...\\" + name;
    CString text = folder.IsEmpty() ? tail : CutFolderBack(folder, tail, width, measure);
    return measure(text) <= width ? text : CutNameFront(name, width, measure);
}
