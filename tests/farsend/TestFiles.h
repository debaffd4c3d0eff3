#pragma once
// Small file helpers of the wizard's Windows tests.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace farsendtest {

// A scratch path with Windows separators.
inline std::string Slashes(std::string path) {
    for (char& c : path) if (c == '/') c = '\\';
    return path;
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// n bytes of a fixed pattern that repeats seldom.
inline std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (char)(i * 31 + i / 251 + 7);
    return s;
}

}  // namespace farsendtest
