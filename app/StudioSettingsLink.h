#pragma once
// The one routine that connects the model, the mixer and the renderer to the
// studio's settings (the synthesizer's hooks and the other services those
// layers call upward). Start-up calls it once the global objects exist; in
// the program it is ConnectStudioServices.
void InstallStudioServices();
