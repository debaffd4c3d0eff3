// The RealAudio and Windows Media entry points until their exporters are
// built: nothing is written and the export reports failure.
#include "app/ExportMix.h"

int ExportMixToRealAudio(const CString&, CExportInfo*) { return 0; }
int ExportMixToWindowsMedia(const CString&, CExportInfo*) { return 0; }
