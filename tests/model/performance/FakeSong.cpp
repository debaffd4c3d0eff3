/*
 * Builds one text line per noted call and joins the lines, so a test can compare a whole run as
 * one string.
 */
#include "FakeSong.h"

std::string FakeSong::Calls() const {
    std::string out;
    for (const std::string& c : calls) out += (out.empty() ? "" : "; ") + c;
    return out;
}

void FakeSong::Note(const char* name, int a, int b, int c) {
    std::string line = std::string(name) + " " + std::to_string(a);
    if (b != -99999) line += " " + std::to_string(b);
    if (c != -99999) line += " " + std::to_string(c);
    calls.push_back(line);
}
