/*
 * Derives the default folders from a content root and cuts the program out of a shell command
 * line. SetContentRoot completes the root's backslash first, because the folder texts are joined
 * straight onto it.
 */
#include "model/PreferencesDefaults.h"

#include <algorithm>
#include <cctype>
#include <string>

PreferenceDefaults g_PreferenceDefaults;

void PreferenceDefaults::SetContentRoot(const char* root) {
    contentRoot = root;
    if (contentRoot.IsEmpty() || contentRoot.Right(1) != "\\") contentRoot += '\\';
    tracksFolder = contentRoot + "Tracks\\";
    mySamplesFolder = contentRoot + "Tracks\\Wav\\My Samples\\";
    myTracksFolder = tracksFolder + "My Tracks\\";
    tmxFolder = contentRoot + "TMX\\";
    swevFolder = contentRoot + "Effects\\SWEV\\";
}

CString CommandProgram(const CString& command) {
    std::string text = static_cast<const char*>(command);
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    if (!text.empty() && text[0] == '"') {
        const size_t close = text.find('"', 1);
        return CString(text.substr(1, close == std::string::npos ? std::string::npos : close - 1).c_str());
    }
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // An ".exe" inside a longer name is passed over: in "C:\a.exe.d\p.exe -x" a dot follows the
    // first one, so the result ends at the second.
    for (size_t exe = lower.find(".exe"); exe != std::string::npos; exe = lower.find(".exe", exe + 1)) {
        const size_t end = exe + 4;
        if (end == lower.size() || lower[end] == ' ' || lower[end] == '"') return CString(text.substr(0, end).c_str());
    }
    size_t argument = std::string::npos;
    // A marker that is not found gives npos, the largest value, so min keeps the earliest real
    // one: "play /x %1" is cut to "play".
    for (const char* marker : {" %", " /", " -"}) argument = std::min(argument, text.find(marker));
    text = text.substr(0, argument);
    text.erase(text.find_last_not_of(' ') + 1);
    return CString(text.c_str());
}
