// Writes the studio's demo content and the files its folders need into a
// content root (see ContentBuilder.h):
//   velmaro_content <content root>
#include <cstdio>

#include "ContentBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content root>\n", argv[0]);
        return 2;
    }
    const std::string error = content::BuildContent(argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "velmaro_content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
