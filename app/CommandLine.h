#pragma once
// The studio's command line: one quoted path of a mix or a track.
#include <string>

struct CommandLineDocuments {
    std::string mix;    // set when the path names a mix (".MIX" anywhere, any case)
    std::string track;  // set when it names a track (".TRK"); both may be set
};

// Converts a path to its long form (the system's call on Windows).
using LongPathFn = std::string (*)(const std::string& path);

// A path sorted by name: a mix, a track, both or neither.
CommandLineDocuments ClassifyDocumentPath(const std::string& path);

// The first and last characters (the quotes) are dropped whatever they are;
// the rest is cut to 259 characters and made long. An empty line names nothing.
CommandLineDocuments ParseCommandLineText(const char* line, LongPathFn longPath);
