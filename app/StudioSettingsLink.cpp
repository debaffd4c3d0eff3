// Stand-in until the routine that connects the lower layers to the studio's
// settings is built with them: a weak definition, so that routine (or a
// test's own) replaces it without a change here.
#include "app/StudioSettingsLink.h"

__attribute__((weak)) void InstallStudioServices() {}
