#pragma once
// The track-information block read from the end of a Track file: title,
// author, copyright contacts, a picture, how the track may be used and web
// links. Runs on the load dialog's worker thread; touches only itself and
// the file.
#include <functional>

#include "mfc/Object.h"
#include "mfc/String.h"

class CTrackInfo : public CObject {
public:
    // Bitmap resources of the pictures the dialog shows.
    enum : int {
        kPictureWave = 731,
        kPictureFolder = 732,
        kPictureTrack = 721,
        kPictureMissing = 722,
        kPictureBuiltIn = 723,
        kPictureInfo = 724,
    };
    using Cancelled = std::function<bool()>;

    explicit CTrackInfo(const CString& path);
    ~CTrackInfo() override;
    CTrackInfo(const CTrackInfo&) = delete;
    CTrackInfo& operator=(const CTrackInfo&) = delete;

    int IsWaveFile() const;
    int IsFolder() const;
    int Load(const Cancelled& cancelled = nullptr);
    // 0, -2 no file, -3 version below 8, -7 cancelled.
    short ReadTrailer(const Cancelled& cancelled = nullptr);
    static void DecodeTrailer(CString& text);
    int Parse();
    static void ExpandEscapes(CString& text);
    int Equals(const CTrackInfo& other) const;

    int infoPresent = 0;
    CString code, author, title, publishingContact, recordingContact, usageNote, usageLink, titleLink;
    CString builtInPicture, pictureFile;
    void* picture = nullptr;     // bitmap handle (Windows); null when none
    int pictureResource = 0;     // the resource shown, 0 for a loaded file or none
    int usageKind = -1;
    CString path;
    CString trailerText;
    WORD fileVersion = 0;

private:
    void ShowResource(int id);
    void DeletePicture();
};

// Bitmaps (Windows; elsewhere nothing loads).
void* LoadTrackInfoBitmapFile(const char* path);
void* LoadTrackInfoBitmapResource(int id);
void DeleteTrackInfoBitmap(void* bitmap);
// The Windows system folder, without a trailing separator ("" elsewhere).
CString TrackInfoSystemFolder();
