/*
 * Cuts path strings by searching for their last separator or dot, without touching the disk. The
 * CString functions return their result, and some also change their argument; the char versions
 * work on a std::string copy and finish in CopyOut, which bounds the result to the caller's
 * buffer.
 */
#include "common/PathNames.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Copies text into a caller buffer, cut to fit.
void CopyOut(const std::string& text, char* out, size_t outSize) {
    if (!out || outSize == 0) return;
    // One place is kept for the terminator: with outSize 4, "track" becomes "tra".
    size_t n = text.size() < outSize ? text.size() : outSize - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

CString FolderBeforeLastSlash(const CString& path, int slash) {
    CString folder = path.Left(slash);
    // "C:" alone means the drive's current folder, so the root gets its backslash back: "C:\file"
    // gives "C:\".
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] == ':') folder += '\\';
    return folder;
}

}  // namespace

CString PathFileName(const CString& path) {
    int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString GetPathFileName(const CString& path) { return PathFileName(path); }

CString PathFolder(const CString& path) {
    int slash = path.ReverseFind('\\');
    return slash < 0 ? CString() : FolderBeforeLastSlash(path, slash);
}

CString GetPathFolder(const CString& path) {
    int slash = path.ReverseFind('\\');
    return slash < 0 ? path : FolderBeforeLastSlash(path, slash);
}

CString StripExtension(CString& path) {
    int dot = path.ReverseFind('.');
    if (dot >= 0) path = path.Left(dot);
    return path;
}

CString ReplaceExtension(CString& path, const CString& ext) {
    // A path without a dot passes through uncut, so "song" with "wav" still becomes "song.wav".
    StripExtension(path);
    path += '.';
    path += ext;
    return path;
}

void GetFileBaseName(const char* path, char* out, size_t outSize) {
    std::string text = path ? path : "";
    size_t dot = text.rfind('.');
    if (dot != std::string::npos) text.erase(dot);
    size_t slash = text.rfind('\\');
    if (slash != std::string::npos) text.erase(0, slash + 1);
    CopyOut(text, out, outSize);
}

void StripFileAndLastFolder(const char* path, char* out, size_t outSize) {
    std::string text = path ? path : "";
    size_t slash = text.rfind('\\');
    if (slash != std::string::npos) text.erase(slash);
    slash = text.rfind('\\');
    // With no second backslash nothing is left: "C:\file" is first cut to "C:" and then to an
    // empty string.
    text.erase(slash == std::string::npos ? 0 : slash + 1);
    CopyOut(text, out, outSize);
}

int UpperCaseInPlace(char* text) {
    if (!text) return 0;
    int length = 0;
    for (; text[length]; ++length) text[length] = (char)std::toupper((unsigned char)text[length]);
    return length;
}

// Repeated calls walk a path: "A/B\C" gives "A" and leaves "B\C". A leading separator gives an
// empty first element, and an empty path leaves first as it was.
void SplitFirstPathElement(CString& path, CString& first) {
    int separator = path.FindOneOf("/\\");
    if (separator >= 0) {
        first = path.Left(separator);
        path = path.Mid(separator + 1);
    } else if (!path.IsEmpty()) {
        first = path;
        path.Empty();
    }
}
