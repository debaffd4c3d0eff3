// The studio program's start-up connects the lower layers to the settings
// through the one routine that wires them; the shell's tests record the call
// instead, so this file is linked into the program only.
#include "app/StudioSettingsLink.h"
#include "app/TrackPreview.h"
#include "studio/StudioServices.h"

void InstallStudioServices()
{
    ConnectStudioServices();
    KeepDrawingOffThePreviewOutput();
}
