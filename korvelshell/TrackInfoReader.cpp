/*
 * Turns the information block of a track file into the display fields and picture of a
 * CKorvelShellExt. ReadTrackInfoTrailer delivers the unscrambled text; once that text is in the
 * object's infoText, ParseTrackInfoTrailer sorts it into fixed buffers by key letter. A picture
 * comes from a named file or, failing that, from the library's resources.
 */
#include "korvelshell/TrackInfoReader.h"

#include "common/TrackInfoBlock.h"
#include "korvelshell/ShellExt.h"
#include "korvelshell/ShellResources.h"
#include "korvelshell/ShellServer.h"

#include <cstring>
#include <string>

namespace {

const char kDefaultPictureToken[] = "!!#5";

void CopyField(char (&field)[1024], const std::string& value) {
    // copy() adds no terminator, so one byte is kept for it: a value of 2000 characters is cut to
    // 1023 and the zero goes to field[1023].
    size_t n = value.copy(field, sizeof field - 1);
    field[n] = 0;
}

HBITMAP LoadPictureFile(const std::string& file) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// The picture named by the block: first in the Windows system folder, then
// beside the Track file.
HBITMAP LoadNamedPicture(const char* trackPath, const char* name) {
    char system[MAX_PATH] = "";
    if (GetSystemDirectoryA(system, MAX_PATH) != 0) {
        if (HBITMAP bitmap = LoadPictureFile(std::string(system) + "\\" + name)) return bitmap;
    }
    std::string folder = trackPath;
    size_t slash = folder.find_last_of('\\');
    // The backslash stays, so the name can follow directly: "C:\a\b.x" gives "C:\a\". A path
    // without a backslash gives an empty folder.
    folder = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
    return LoadPictureFile(folder + name);
}

}  // namespace

int ReadTrackInfoTrailer(const char* path, std::string& text, uint16_t* version) {
    int status = ReadTrackInfoBlock(path, text, version);
    if (status == kTrackInfoRead) DecodeTrackInfoTrailer(text);
    return status;
}

void DecodeTrackInfoTrailer(std::string& text) { text = UnscrambleTrackInfo(text); }

bool ParseTrackInfoTrailer(CKorvelShellExt* ext) {
    ext->hasInfo = 0;
    bool markerSeen = false;
    for (const TrackInfoField& field : ParseTrackInfoFields(ext->infoText)) {
        switch (field.key) {
        case 'A': CopyField(ext->author, field.value); break;
        case 'T': CopyField(ext->title, field.value); break;
        case 'P': CopyField(ext->publishingContact, field.value); break;
        case 'R': CopyField(ext->recordingContact, field.value); break;
        case 'Z':
            // Only a web address becomes a link; anything else is never opened.
            CopyField(ext->artistUrl, IsWebLink(field.value) ? field.value : std::string());
            break;
        case 'G':
            if (field.value == kDefaultPictureToken) {
                ext->defaultPicture = 1;
            } else if (IsBarePictureName(field.value)) {
                CopyField(ext->pictureName, field.value);
                ext->SetPicture(LoadNamedPicture(ext->path, ext->pictureName));
            } else {
                continue;  // a path is no picture name: the field does not count
            }
            break;
        case 'V':
            markerSeen = markerSeen || field.value == kTrackInfoMarker;
            // Skips the assignment below the switch: the marker alone is not information to show.
            continue;
        default:
            continue;
        }
        ext->hasInfo = 1;
    }

    int resource = 0;
    // An empty name means that no file was asked for. When a named picture did load, resource
    // stays 0 and that picture is kept.
    if (ext->pictureName[0] == 0)
        resource = !ext->hasInfo ? IDB_NO_INFORMATION : ext->defaultPicture ? IDB_DEFAULT_PICTURE : IDB_TRACK_PICTURE;
    else if (!ext->picture)
        resource = IDB_MISSING_PICTURE;
    if (resource) ext->SetPicture(LoadBitmapA(g_hModule, MAKEINTRESOURCEA(resource)));

    // Without the marker the block is not valid, however many fields were read.
    if (!markerSeen) ext->hasInfo = 0;
    return ext->hasInfo != 0;
}

bool IsJapaneseLocale() {
    char language[6] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE, language, sizeof language);
    // 0411 is the hexadecimal language id of Japanese. If the query fails, the text stays empty
    // and the answer is false.
    return std::strcmp(language, "0411") == 0;
}
