// The main pool of a program that does not define its own (see
// ScratchControllerInstance.cpp).
#include "mixer/VGlobal.h"

CVGlobal g_MainPool;
