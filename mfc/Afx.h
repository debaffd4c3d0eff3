#pragma once
// The whole non-window part of the class library.
#include "mfc/WinTypes.h"
#include "mfc/Object.h"
#include "mfc/String.h"
#include "mfc/Exceptions.h"
#include "mfc/File.h"
#include "mfc/MemFile.h"
#include "mfc/Archive.h"
#include "mfc/Arrays.h"
#include "mfc/Lists.h"
