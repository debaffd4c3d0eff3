#pragma once
// The product key's "Path" (the content root the studio reads its Mixes,
// Tracks and Scratch folders from) pointed at a folder for one test and put
// back as it was afterwards: later programs in the same prefix read it too.
#include <string>

class ScopedContentRoot {
public:
    // Sets the value under the current product key name; Set() tells whether it was written.
    explicit ScopedContentRoot(const std::string& root);
    ~ScopedContentRoot();
    ScopedContentRoot(const ScopedContentRoot&) = delete;
    ScopedContentRoot& operator=(const ScopedContentRoot&) = delete;

    bool Set() const { return m_set; }

private:
    bool m_set = false;
    bool m_hadPath = false;
    std::string m_previousPath;
};
