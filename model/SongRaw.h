#pragma once
// A song that also carries a content root and the 24 content paths derived
// from it (the pattern files and the sample information file). An archive
// that names the class creates one; it is stored exactly like a song.
#include <cstdio>

#include "mfc/String.h"
#include "model/Song.h"
#include "model/TrackPool.h"

class CSongRaw : public CSong {
    DECLARE_SERIAL(CSongRaw)
public:
    DECLARE_POOL_BLOCK_OPERATORS()
    static constexpr int kContentPaths = 24;

    CSongRaw();
    ~CSongRaw() override;

    // Each path of the table becomes root followed directly by its
    // relative part (no separator is added).
    void SetContentRoot(const CString& root);
    const CString& GetContentRoot() const { return m_contentRoot; }
    const CString& GetContentPath(int i) const { return m_contentPaths[i]; }

private:
    CString m_contentPaths[kContentPaths];
    std::FILE* m_textFile = nullptr;  // a text file, closed and not used
    CString m_contentRoot;
};
