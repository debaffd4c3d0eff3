/*
 * Fills a song's content paths by joining the root to a table of relative parts, and closes the
 * text file on destruction if one is open.
 */
#include "model/SongRaw.h"

IMPLEMENT_SERIAL(CSongRaw, CSong, 1)

namespace {

struct ContentPath {
    int index;
    const char* relative;
};

// Indexes 6 to 22 have no entry, so SetContentRoot leaves those paths as they were.
constexpr ContentPath kContentTable[] = {
    {0, "midi\\basic.mid"}, {1, "midi\\break.mid"}, {2, "midi\\default.mid"},
    {3, "midi\\dirs.mid"},  {4, "midi\\stop.mid"},  {5, "midi\\demo.mid"},
    {23, "samples\\info.txt"},
};

}  // namespace

CSongRaw::CSongRaw()
{
    SetContentRoot(".");
}

CSongRaw::~CSongRaw()
{
    if (m_textFile)
        std::fclose(m_textFile);
}

void CSongRaw::SetContentRoot(const CString& root)
{
    m_contentRoot = root;
    for (const ContentPath& path : kContentTable)
        m_contentPaths[path.index] = root + path.relative;
}
