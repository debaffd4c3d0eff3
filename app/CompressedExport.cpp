// The RealAudio and Windows Media entry points of the Export Mix command and
// the upload wizard's export request.
#include "app/ExportMix.h"

#include "app/RealAudioExporter.h"
#include "app/WindowsMediaExporter.h"
#include "model/Song.h"

namespace {

template <class Exporter>
int ExportWith(const CString& path, CExportInfo* info) {
    Exporter exporter;
    if (info) exporter.SetInfo(*info);
    return exporter.Export(g_pSong, path);
}

}  // namespace

int ExportMixToRealAudio(const CString& path, CExportInfo* info) { return ExportWith<CRealAudioExporter>(path, info); }

int ExportMixToWindowsMedia(const CString& path, CExportInfo* info) {
    return ExportWith<CWindowsMediaExporter>(path, info);
}
