// The sound editor's stand-in: edits the WAV it was given (its first sample
// becomes 0x7F7F), then logs how it was started (the whole command line,
// then each argument on a line) beside itself, so the log's presence means
// the edit is done.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc >= 2) {
        if (FILE* wav = std::fopen(argv[1], "r+b")) {
            const unsigned char sample[2] = {0x7F, 0x7F};
            std::fseek(wav, 44, SEEK_SET);
            std::fwrite(sample, 1, 2, wav);
            std::fclose(wav);
        }
    }
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string log = std::string(self) + ".log";
    const std::string partial = log + ".part";
    if (FILE* out = std::fopen(partial.c_str(), "wb")) {
        std::fprintf(out, "%s\n", GetCommandLineA());
        for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
        std::fclose(out);
        MoveFileExA(partial.c_str(), log.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    return 0;
}
