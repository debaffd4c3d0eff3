/*
 * Reads an artist's name or whole profile out of a service reply, all or nothing: one missing key
 * turns the result into nullopt, so a caller is not handed a half-filled profile.
 */
#include "farsend/ArtistInfo.h"

#include "farsend/WebQueryText.h"

#include <vector>

// The order is a contract: ReadKeys takes the first count entries, and ReadArtistProfile fills the
// fields of ArtistProfile by position.
const char* const kArtistInfoKeys[6] = {"MIXuser::",    "MIXurl::",     "MIXstate::",
                                        "MIXcity::",    "MIXcountry::", "MIXpicture_name::"};

namespace {

// The values of the first count keys; empty when any of them is missing.
std::optional<std::vector<CString>> ReadKeys(const CString& reply, size_t count) {
    std::vector<CString> values;
    for (size_t i = 0; i < count; ++i) {
        bool found = false;
        values.push_back(FindReplyValue(reply, kArtistInfoKeys[i], found));
        if (!found) return std::nullopt;
    }
    return values;
}

}  // namespace

std::optional<CString> ReadArtistName(const CString& reply) {
    const auto values = ReadKeys(reply, 2);
    if (!values) return std::nullopt;
    return (*values)[0];
}

std::optional<ArtistProfile> ReadArtistProfile(const CString& reply) {
    const auto values = ReadKeys(reply, 6);
    if (!values) return std::nullopt;
    const std::vector<CString>& v = *values;
    return ArtistProfile{v[0], v[1], v[2], v[3], v[4], v[5]};
}
