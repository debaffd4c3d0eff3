#pragma once
// Holder of one fixed-pitch font (the performance timeline uses two).
#include <windows.h>

class CFixedPitchFont {
public:
    CFixedPitchFont() = default;
    ~CFixedPitchFont() { Delete(); }
    CFixedPitchFont(const CFixedPitchFont&) = delete;
    CFixedPitchFont& operator=(const CFixedPitchFont&) = delete;

    // A normal-weight, non-antialiased fixed-pitch font; replaces a held one.
    HFONT Create(int height, const char* face);
    void Delete();
    HFONT GetHandle() const { return m_hFont; }

private:
    HFONT m_hFont = nullptr;
};
