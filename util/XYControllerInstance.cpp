// The XY controller of a program that does not define its own (see
// USBControllerInstance.cpp).
#include "util/XYController.h"

CXYController g_XYController;
