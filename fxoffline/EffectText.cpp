/*
 * Looks up effect texts by number and hands numbered messages to an installed hook, or on Windows
 * to a message box.
 */
#include "fxoffline/EffectText.h"

#include "util/TableText.h"

#ifdef _WIN32
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#endif

namespace {
const BuiltInText kBuiltInTexts[] = {
#define EFFECT_STRING(id, text) {id, text},
#include "fxoffline/EffectStringList.inc"
#undef EFFECT_STRING
};

EffectMessageHook& Hook()
{
    static EffectMessageHook hook;
    return hook;
}
}  // namespace

CString EffectText(UINT id)
{
#ifdef _WIN32
    CString text = LoadResString(id);
    // An empty result counts as not found, so such an entry falls through to the built-in copy.
    if (!text.IsEmpty())
        return text;
#endif
    return CString(FindBuiltInText(kBuiltInTexts, id));
}

void SetEffectMessageHook(EffectMessageHook hook) { Hook() = std::move(hook); }

void ShowEffectMessage(UINT id)
{
    if (Hook()) {
        Hook()(id);
        return;
    }
#ifdef _WIN32
    MessageBoxById(id);
#endif
}
