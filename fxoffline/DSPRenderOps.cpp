/*
 * Stores one process-wide renderer factory and asks it for a renderer, giving null when none is
 * installed.
 */
#include "fxoffline/DSPRenderOps.h"

namespace {
DSPRendererFactory& Factory()
{
    static DSPRendererFactory factory;
    return factory;
}
}  // namespace

void SetDSPRendererFactory(DSPRendererFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<DSPRenderOps> MakeDSPRenderer() { return Factory() ? Factory()() : nullptr; }
