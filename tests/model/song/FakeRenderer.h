#pragma once
// The screen renderer and XY pad as recording fakes: every call the song
// makes is written down, one line each.
#include <string>
#include <vector>

extern std::vector<std::string> g_RendererCalls;
// Lines that start with a prefix.
int CountRendererCalls(const std::string& prefix);
