#pragma once
// Texts and messages of the offline effects. A text comes from the studio's
// string table; where the table is not linked (the host build, a program
// without the studio's resources) the built-in copy of the same entry is used.
#include <functional>

#include "mfc/String.h"
#include "mfc/WinTypes.h"

// The entry id of the string table; empty when neither the table nor the
// built-in copy has it.
CString EffectText(UINT id);

// A numbered message of the offline effects (e.g. 472). It goes to the hook
// when one is installed; otherwise, on Windows, to an information box.
using EffectMessageHook = std::function<void(UINT id)>;
void SetEffectMessageHook(EffectMessageHook hook);
void ShowEffectMessage(UINT id);
