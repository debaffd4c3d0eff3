// The SWEV effects pool of a program that does not define its own (see
// ScratchControllerInstance.cpp).
#include "mixer/RealTimeDSPPool.h"
#include "mixer/VGlobal.h"

CVGlobal g_SWEVPool;
