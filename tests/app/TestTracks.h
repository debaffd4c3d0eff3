#pragma once
// A small loaded track (one sample, a one-beat pattern) for the shell's tests.
class CTrk;
CTrk* MakeTestTrack(float tempo, const char* name = "loop.trk");
