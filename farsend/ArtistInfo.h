#pragma once
// The user's stored profile as the service's artist query answers it
// ("/upload/getartistinfo.html?" with the e-mail): the artist name and
// page address, and the city, state, country and picture name.
#include "mfc/String.h"

#include <optional>

struct ArtistProfile {
    CString artist;       // "MIXuser::"
    CString url;          // "MIXurl::" (not used by the wizard)
    CString state;        // "MIXstate::"
    CString city;         // "MIXcity::"
    CString country;      // "MIXcountry::"
    CString pictureName;  // "MIXpicture_name::"
};

// The reply keys: the first two make the artist answer, all six the profile.
extern const char* const kArtistInfoKeys[6];

// The artist name, when the reply holds both the artist and the address.
std::optional<CString> ReadArtistName(const CString& reply);
// The whole profile, only when the reply holds all six keys.
std::optional<ArtistProfile> ReadArtistProfile(const CString& reply);
