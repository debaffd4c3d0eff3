#pragma once
// The choices of the personal-information page: the countries (nine common
// ones, a separator, then all of them alphabetically) and the US states
// with the District of Columbia, as "AL -- Alabama".
#include <array>

extern const std::array<const char*, 74> kProfileCountries;
extern const std::array<const char*, 51> kProfileStates;
// The entries selected when the stored value is not in the list.
constexpr int kDefaultCountry = 0;  // "USA"
constexpr int kDefaultState = 4;    // "CA -- California"
