/*
 * Holds the fixed texts behind two selection lists, and each entry's position matters as much as
 * its text. Including the header is needed: its extern declarations give these const arrays
 * external linkage, which they would otherwise lack.
 */
#include "farsend/ProfileLists.h"

// Nine short-cut entries fill positions 0 to 8, the separator is 9 and the full list runs from 10
// to 73. A country can therefore stand twice: "USA" is both 0 and 68. kDefaultCountry counts on
// "USA" staying first.
const std::array<const char*, 74> kProfileCountries = {
    "USA", "Canada", "Japan", "United Kingdom", "Australia", "Germany", "France", "Switzerland", "Italy",
    "------------",
    "Argentina", "Australia", "Austria", "Belgium", "Bosnia", "Brazil", "Canada", "Chile", "China", "Colombia",
    "Costa Rica", "Croatia", "Cyprus", "Czech Republic", "Denmark", "Ecuador", "Estonia", "Finland", "France",
    "Germany", "Greece", "Hong Kong", "Hungary", "Iceland", "India", "Israel", "Italy", "Japan", "Korea", "Kuwait",
    "Latvia", "Lithuania", "Luxembourg", "Malaysia", "Mauritius", "Mexico", "Netherlands", "New Zealand", "Norway",
    "Peru", "Phillipines", "Poland", "Portugal", "Puerto Rico", "Romania", "Russia", "Saudi Arabia", "Singapore",
    "Slovakia", "Slovenia", "South Africa", "Spain", "Sweden", "Switzerland", "Taiwan", "Thailand", "Turkey",
    "United Kingdom", "USA", "Uruguay", "Vatican City", "Venezuela", "Yugoslavia", "Other",
};

// Sorted by state name, not by code, so AZ comes before AR. kDefaultState is position 4,
// California; an entry put in before it would move the default.
const std::array<const char*, 51> kProfileStates = {
    "AL -- Alabama", "AK -- Alaska", "AZ -- Arizona", "AR -- Arkansas", "CA -- California", "CO -- Colorado",
    "CT -- Connecticut", "DE -- Delaware", "DC -- Washington, D.C.", "FL -- Florida", "GA -- Georgia",
    "HI -- Hawaii", "ID -- Idaho", "IL -- Illinois", "IN -- Indiana", "IA -- Iowa", "KS -- Kansas",
    "KY -- Kentucky", "LA -- Louisiana", "ME -- Maine", "MD -- Maryland", "MA -- Massachusetts", "MI -- Michigan",
    "MN -- Minnesota", "MS -- Mississippi", "MO -- Missouri", "MT -- Montana", "NE -- Nebraska", "NV -- Nevada",
    "NH -- New Hampshire", "NJ -- New Jersey", "NM -- New Mexico", "NY -- New York", "NC -- North Carolina",
    "ND -- North Dakota", "OH -- Ohio", "OK -- Oklahoma", "OR -- Oregon", "PA -- Pennsylvania", "RI -- Rhode Island",
    "SC -- South Carolina", "SD -- South Dakota", "TN -- Tennessee", "TX -- Texas", "UT -- Utah", "VT -- Vermont",
    "VA -- Virginia", "WA -- Washington", "WV -- West Virginia", "WI -- Wisconsin", "WY -- Wyoming",
};
