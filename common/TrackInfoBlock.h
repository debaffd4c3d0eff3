#pragma once
// The track-information block: the scrambled text a Track file ends with,
// read by the studio's track browser and by KorvelShell, written by the
// track writer. One definition of the table, the marker, the scrambling,
// the file-tail reader and the field syntax for every program.
//
// Layout at the end of a Track file (the track writer's last string):
//   ... 0x00, length prefix, scrambled text
// The length prefix is the archive's counted-string form: one byte below
// 255, else 0xFF and a 16-bit little-endian length. The scrambled text is
// two hex digits per plain byte; pair value v stands for kTrackInfoTable[v].
// The plain text is fields separated by "~": a key letter (either case), a
// run of blanks, tabs and "=", then the value (escapes \n and \t allowed in
// text values). The block counts only when its V field equals
// kTrackInfoMarker.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Plain byte for each value a hex pair encodes. A permutation of 0..255
// (see TrackInfoBlock.cpp); the upload wizard's older password form uses
// it too. Never change it: stored blocks and passwords depend on it.
extern const unsigned char kTrackInfoTable[256];

// The value of the V field that makes a block valid.
inline constexpr char kTrackInfoMarker[] = "604";

// Readers take at most this many scrambled characters (2560 plain bytes).
inline constexpr size_t kTrackInfoMaxScrambled = 5120;

// Plain bytes -> two lower-case hex digits each.
std::string ScrambleTrackInfo(std::string_view plain);
// Hex pairs -> plain bytes. Either case is read; a pair whose second
// character is no hex digit gives the value of the first, one whose first
// is none gives 0; a single last character is ignored.
std::string UnscrambleTrackInfo(std::string_view scrambled);

// One field of the plain text; key is the upper-cased key letter.
struct TrackInfoField {
    char key;
    std::string value;
};

// The fields of a plain text, in order. Empty pieces are skipped; a text
// without any "=" holds no fields.
std::vector<TrackInfoField> ParseTrackInfoFields(std::string_view plain);

// Backslash-n becomes a line break, backslash-t a tab. lineBreaks, when
// given, receives the number of line breaks made.
std::string ExpandTrackInfoEscapes(std::string_view value, int* lineBreaks = nullptr);

// The plain text for fields (key letters as given): line breaks and tabs in
// values become escapes, "~" (which cannot be stored) becomes "-", and the
// marker field is appended. Returns "" when the scrambled result would not
// fit in kTrackInfoMaxScrambled characters.
std::string ComposeTrackInfoText(const std::vector<TrackInfoField>& fields);

// The picture field names a file in a known folder: a bare file name, never
// a path ("\", "/", ":" and ".." are refused), not empty.
bool IsBarePictureName(std::string_view name);
// An absolute http:// or https:// address (case-insensitive) with a host.
bool IsWebLink(std::string_view text);

// Outcomes of reading a file's block.
enum TrackInfoReadStatus {
    kTrackInfoRead = 0,         // the text may be empty: no block
    kTrackInfoNoFile = -2,      // empty path or the file cannot be opened
    kTrackInfoOldVersion = -3,  // version word below 8
    kTrackInfoCancelled = -7,
};

// The scrambled text of the block that ends these bytes (a file or its
// tail), cut to kTrackInfoMaxScrambled characters; "" when there is none.
// Finds blocks of every length, also those whose length prefix holds a
// zero byte (255 and multiples of 256).
std::string FindTrackInfoBlock(const unsigned char* data, size_t size);

// Reads the version word and the block of a Track file. cancelled, when
// given, is asked before the work and after every file operation; when it
// answers true the file is closed and kTrackInfoCancelled returned.
// scrambled is empty on every result but kTrackInfoRead.
int ReadTrackInfoBlock(const char* path, std::string& scrambled, uint16_t* version = nullptr,
                       const std::function<bool()>& cancelled = nullptr);

// The value the track writer stores as the file's last counted string, so
// that FindTrackInfoBlock always finds the block: a zero byte, then the block
// text in counted-string form (a zero-free length prefix: an odd "~" pad is
// added to the plain text when needed). Accepts the block text or a value
// already in this form (returned unchanged); an empty text stays empty.
std::string TrackInfoStoredValue(std::string_view blockOrStored);
// The block text inside a stored value (the value itself when it is plain).
std::string TrackInfoBlockText(std::string_view stored);
