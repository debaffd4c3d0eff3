#pragma once
// The page's reading of a Track file's information block, over the shared
// block format (common/TrackInfoBlock.h).
#include <windows.h>

#include <cstdint>
#include <string>

class CKorvelShellExt;

// The unscrambled block of the file at path into text: 0 read (text may be
// empty), -2 the file cannot be opened, -3 its version word is below 8.
int ReadTrackInfoTrailer(const char* path, std::string& text, uint16_t* version = nullptr);
// Unscrambles the block's text in place.
void DecodeTrackInfoTrailer(std::string& text);
// Fills the display fields of ext from its infoText and chooses its
// picture; true when the information is valid (it holds the marker).
bool ParseTrackInfoTrailer(CKorvelShellExt* ext);
// The user's default locale is Japanese.
bool IsJapaneseLocale();
