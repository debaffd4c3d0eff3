#include "farsend/VersionNumber.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A field read as a decimal integer: 0 when it is not a number; held within
// what "%03d" writes without surprise.
int FieldNumber(const std::string& field) {
    errno = 0;
    const long value = strtol(field.c_str(), nullptr, 10);
    if (errno == ERANGE || value > 999999999L) return 999999999;
    if (value < 0) return 0;
    return (int)value;
}

}  // namespace

double VersionStringToNumber(const CString& version) {
    std::vector<std::string> fields;
    const std::string& text = version.str();
    size_t start = 0;
    while (start <= text.size() && fields.size() < 3) {
        size_t dot = text.find('.', start);
        if (dot == std::string::npos) dot = text.size();
        if (dot > start) fields.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    fields.resize(3);
    char minor[32];
    snprintf(minor, sizeof minor, "%03d%03d", FieldNumber(fields[1]), FieldNumber(fields[2]));
    const std::string number = fields[0] + "." + minor;
    return strtod(number.c_str(), nullptr);
}
