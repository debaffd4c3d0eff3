// The studio's static objects, in the order they must be built: objects of
// one file are built in the order they are defined. The controller bridge
// first (it loads the controller's driver, or says it is missing, before
// anything could use it) with the XY controller that reads through it, then
// the scratch controller, the memory pools and last the application object,
// whose start-up uses all of them. Other programs take these objects from
// their libraries, one file each; the studio's definitions here replace
// those. Each group is followed by a note of its name, taken only when the
// group's objects are seen built.
#include "app/StudioStatics.h"

#include "app/StudioApp.h"
#include "app/StudioGlobals.h"
#include "mixer/RealTimeDSPPool.h"
#include "mixer/ScratchController.h"
#include "mixer/VGlobal.h"
#include "util/USBController.h"
#include "util/XYController.h"

namespace {

std::vector<std::string>& Built()
{
    static std::vector<std::string> built;
    return built;
}

bool NoteBuilt(const char* name, bool seenBuilt)
{
    Built().push_back(seenBuilt ? name : std::string(name) + " (not built)");
    return seenBuilt;
}

}  // namespace

const std::vector<std::string>& StudioStaticsBuilt() { return Built(); }

CUSBController g_USBController;
CXYController g_XYController;
// Registering the driver's messages is the bridge's last step.
static const bool g_bridgeBuilt =
    NoteBuilt("controller bridge", g_USBController.msgKeyDown != 0 && g_XYController.screenWidth != 0);

CScratchController g_ScratchController;
static const bool g_scratchBuilt = NoteBuilt("scratch controller", g_ScratchController.GetScratchVolume() != 0);

CVGlobal g_MainPool;
CVGlobal g_SongPool;
CVGlobal g_SWEVPool;
static const bool g_poolsBuilt = NoteBuilt("memory pools", true);

CStudioApp g_studioApp;
static const bool g_appBuilt = NoteBuilt("application", AfxGetApp() == &g_studioApp);
