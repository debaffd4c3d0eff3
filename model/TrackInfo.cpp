/*
 * Gathers what is shown for one path. Load gives a wave file or a folder a stock picture; for a
 * trk file it has ReadTrailer fetch and unscramble the text block into trailerText, then Parse
 * spreads the fields over the members. Parse works from trailerText alone, so the read has to come
 * first. The picture member owns a bitmap handle, which is released before another one is loaded
 * and again on destruction.
 */
#include "model/TrackInfo.h"

#include <filesystem>
#include <string>

#include "common/FileExtension.h"
#include "common/TrackInfoBlock.h"

namespace {

// Passes the length along, so zero bytes inside the text survive the conversion.
std::string Std(const CString& s) { return std::string(s.GetString(), s.GetLength()); }
CString Str(const std::string& s) { return CString(s.data(), static_cast<int>(s.size())); }

}  // namespace

CTrackInfo::CTrackInfo(const CString& path_) : path(path_) {}

CTrackInfo::~CTrackInfo() { DeletePicture(); }

void CTrackInfo::DeletePicture()
{
    if (picture)
        DeleteTrackInfoBitmap(picture);
    picture = nullptr;
}

void CTrackInfo::ShowResource(int id)
{
    // The old handle has to go before picture is overwritten, or it would leak.
    DeletePicture();
    pictureResource = id;
    picture = LoadTrackInfoBitmapResource(id);
}

int CTrackInfo::IsWaveFile() const
{
    // With an error_code the file test answers false for a missing or unreachable path where it
    // would otherwise throw.
    std::error_code error;
    return std::filesystem::is_regular_file(Std(path), error) && HasExtension(path.GetString(), "wav");
}

int CTrackInfo::IsFolder() const
{
    std::error_code error;
    return std::filesystem::is_directory(Std(path), error);
}

// Returns 0 for a cancelled read, or for a path that is neither a trk file, a wave file nor a
// folder. Other read failures still return 1: Parse then runs on empty text and picks a stock
// picture.
int CTrackInfo::Load(const Cancelled& cancelled)
{
    if (!HasExtension(path.GetString(), "trk")) {
        if (IsWaveFile())
            ShowResource(kPictureWave);
        else if (IsFolder())
            ShowResource(kPictureFolder);
        else
            return 0;
        return 1;
    }
    if (ReadTrailer(cancelled) == -7)
        return 0;
    Parse();
    return 1;
}

short CTrackInfo::ReadTrailer(const Cancelled& cancelled)
{
    std::string scrambled;
    uint16_t version = 0;
    const int result = ReadTrackInfoBlock(Std(path).c_str(), scrambled, &version, cancelled);
    // Stored before the result is checked, so a failed read also leaves the version it found, or
    // 0.
    fileVersion = version;
    if (result != kTrackInfoRead) {
        // Drops the text of an earlier read, which Parse would otherwise take for this file's.
        trailerText.Empty();
        return static_cast<short>(result);
    }
    trailerText = Str(scrambled);
    DecodeTrailer(trailerText);
    return 0;
}

void CTrackInfo::DecodeTrailer(CString& text)
{
    text = Str(UnscrambleTrackInfo(Std(text)));
}

void CTrackInfo::ExpandEscapes(CString& text)
{
    text = Str(ExpandTrackInfoEscapes(Std(text)));
}

int CTrackInfo::Parse()
{
    // Raised by the fields as they arrive and withdrawn at the end if no marker was seen.
    infoPresent = 0;
    bool markerSeen = false;
    std::string text = Std(trailerText);
    if (text.size() > kTrackInfoMaxScrambled)
        text.resize(kTrackInfoMaxScrambled);
    for (const TrackInfoField& field : ParseTrackInfoFields(text)) {
        const CString value = Str(field.value);
        switch (field.key) {
        case 'A': case 'T': case 'P': case 'R': case 'Q': {
            CString& target = field.key == 'A' ? author
                              : field.key == 'T' ? title
                              : field.key == 'P' ? publishingContact
                              : field.key == 'R' ? recordingContact
                                                 : usageNote;
            target = value;
            ExpandEscapes(target);
            infoPresent = 1;
            break;
        }
        case 'C':
            code = value;
            infoPresent = 1;
            break;
        case 'Z':
            // Kept as text: whoever opens it must accept web links only.
            titleLink = value;
            infoPresent = 1;
            break;
        case 'U':
            usageLink = value;
            // The link is stored whatever it holds, but it counts as information only with this
            // prefix.
            if (StartsWithNoCase(field.value, "http://"))
                infoPresent = 1;
            break;
        case 'L': {
            // Only the first letter decides, in either case: "l" or "L" gives 1. The cast to
            // unsigned char is needed because toupper is undefined for negative values. An empty
            // or unknown value falls to kind 0 without counting as information.
            const char kind = field.value.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(field.value[0])));
            if (kind == 'L' || kind == 'P' || kind == 'U') {
                usageKind = kind == 'L' ? 1 : kind == 'P' ? 0 : 2;
                infoPresent = 1;
            } else {
                usageKind = 0;
            }
            break;
        }
        case 'G':
            if (field.value == "!!#5") {
                // Only has to be non-empty, because the choice of the stock picture below tests
                // IsEmpty.
                builtInPicture = CString('\x01');
                infoPresent = 1;
            } else if (IsBarePictureName(field.value)) {
                // Only a bare name: a path could reach any file on the machine.
                pictureFile = value;
                // An earlier G field may already have loaded a bitmap.
                DeletePicture();
                pictureResource = 0;
                // The system folder is tried first, then the folder that holds the track.
                const CString system = TrackInfoSystemFolder();
                if (!system.IsEmpty())
                    picture = LoadTrackInfoBitmapFile(Std(system + "\\" + pictureFile).c_str());
                if (!picture) {
                    const std::filesystem::path folder = std::filesystem::path(Std(path)).parent_path();
                    picture = LoadTrackInfoBitmapFile((folder / field.value).string().c_str());
                }
                infoPresent = 1;
            }
            break;
        case 'V':
            markerSeen = field.value == kTrackInfoMarker;
            break;
        default:
            break;
        }
    }

    int resource = 0;
    // Without a picture file the stock picture follows the path's type, and fields that count as
    // information override that. A named file that loaded from neither folder gives the missing
    // picture.
    if (pictureFile.IsEmpty()) {
        resource = IsFolder() ? kPictureFolder : IsWaveFile() ? kPictureWave : kPictureTrack;
        if (infoPresent == 1)
            resource = builtInPicture.IsEmpty() ? kPictureInfo : kPictureBuiltIn;
    } else if (!picture) {
        resource = kPictureMissing;
    }
    if (resource) {
        ShowResource(resource);
        // After Parse a non-empty pictureFile therefore means that its bitmap was loaded.
        pictureFile.Empty();
    }
    // The fields stay filled in; only the flag and the return value say that the block did not
    // carry the marker.
    if (!markerSeen)
        infoPresent = 0;
    return infoPresent;
}

// The path takes part, so two files with identical information still differ. The bitmap handle,
// usageKind and infoPresent are not compared.
int CTrackInfo::Equals(const CTrackInfo& o) const
{
    return code == o.code && author == o.author && title == o.title && publishingContact == o.publishingContact &&
           recordingContact == o.recordingContact && usageNote == o.usageNote && usageLink == o.usageLink &&
           titleLink == o.titleLink && builtInPicture == o.builtInPicture && pictureFile == o.pictureFile &&
           path == o.path;
}
