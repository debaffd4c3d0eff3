#pragma once
// Where the track model writes the files it makes on the way (converted and
// split sound files): the system's temporary folder, else the current one.
#include <string>

std::string TemporaryFilePath(const char* name);
