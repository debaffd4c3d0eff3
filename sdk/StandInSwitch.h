#pragma once
// The test switch of our stand-in runtime libraries: one environment
// variable per library holding comma-separated words, read at every call so
// a test can change it between calls:
//   fail=NAME   the call NAME fails (E_FAIL)
//   NAME        a switch of the library's own (such as noaudiopin)
//   NAME=VALUE  a value of the library's own (such as buffer=1000)
#include <windows.h>

#include <string>

class CStandInSwitch {
public:
    explicit CStandInSwitch(const char* variable) : m_variable(variable) {}

    // The value of NAME=VALUE, or the empty text when absent.
    std::string Value(const char* name) const {
        const std::string words = "," + Read() + ",";
        const std::string key = std::string(",") + name + "=";
        const size_t at = words.find(key);
        if (at == std::string::npos) return std::string();
        const size_t start = at + key.size();
        return words.substr(start, words.find(',', start) - start);
    }
    bool Has(const char* word) const { return ("," + Read() + ",").find(std::string(",") + word + ",") != std::string::npos; }
    bool Fails(const char* call) const { return Has((std::string("fail=") + call).c_str()); }

private:
    std::string Read() const {
        char text[1024] = "";
        const DWORD length = ::GetEnvironmentVariableA(m_variable, text, sizeof text);
        return length && length < sizeof text ? std::string(text, length) : std::string();
    }

    const char* m_variable;
};
