// Stand-in for the routine that connects the model, the mixer and the
// renderer to the studio's settings, until it is built with those layers.
// Linked into the studio program only (the tests record their own); it goes
// when that routine comes.
#include "app/StudioSettingsLink.h"

void InstallStudioServices() {}
