// The pictures of the track information: bitmap files and resources.
#include "model/TrackInfo.h"

#ifdef _WIN32
#include <windows.h>

void* LoadTrackInfoBitmapFile(const char* path)
{
    // Size 0 by 0 without LR_DEFAULTSIZE keeps the bitmap's own size.
    return LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
}

void* LoadTrackInfoBitmapResource(int id)
{
    // A null module name means the running program, so the bitmaps must be resources of the
    // executable.
    return LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}

void DeleteTrackInfoBitmap(void* bitmap) { DeleteObject(static_cast<HGDIOBJ>(bitmap)); }

CString TrackInfoSystemFolder()
{
    char folder[MAX_PATH] = "";
    const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
    // For a short buffer the call returns the size it needs, so n >= MAX_PATH is a failure too.
    return n > 0 && n < MAX_PATH ? CString(folder) : CString();
}

#else

void* LoadTrackInfoBitmapFile(const char*) { return nullptr; }
void* LoadTrackInfoBitmapResource(int) { return nullptr; }
void DeleteTrackInfoBitmap(void*) {}
CString TrackInfoSystemFolder() { return CString(); }

#endif
