#include "fxoffline/EffectText.h"

#ifdef _WIN32
#include "util/MessageBoxes.h"
#include "util/ResStrings.h"
#endif

namespace {
struct BuiltInText {
    UINT id;
    const char* text;
};

const BuiltInText kBuiltInTexts[] = {
#define EFFECT_STRING(id, text) {id, text},
#include "fxoffline/EffectStringList.inc"
#undef EFFECT_STRING
};

const char* BuiltIn(UINT id)
{
    for (const BuiltInText& entry : kBuiltInTexts)
        if (entry.id == id)
            return entry.text;
    return "";
}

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
    if (!text.IsEmpty())
        return text;
#endif
    return CString(BuiltIn(id));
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
