#pragma once
// A renderer that records every render call (name and arguments, integers
// and flags as numbers, frequency lists spread out) and answers with 0, or
// with 0xFFFF for the operations told to fail. Installed as the factory of
// the offline effects for the lifetime of a RendererRecording.
#include <set>
#include <string>
#include <vector>

#include "fxoffline/DSPRenderOps.h"

struct RenderCall {
    std::string name;
    std::vector<double> args;
};

class RendererRecording {
public:
    RendererRecording();
    ~RendererRecording();

    std::vector<RenderCall> calls;
    std::set<std::string> failing;
    int made = 0;
    int alive = 0;
    std::vector<const CTrk*> tracks;  // the track each call received
};
