#pragma once
// A named position in a performance, set and moved on the editing timeline.
#include "mfc/Object.h"
#include "mfc/String.h"

class CSongMarker : public CObject {
    DECLARE_SERIAL(CSongMarker)
public:
    CSongMarker() = default;
    CSongMarker(DWORD position, LPCTSTR name) : m_position(position), m_name(name) {}

    // WORD version (1), DWORD position, counted name. A load that meets
    // another version reads the version word only and keeps the marker.
    void Serialize(CArchive& ar) override;

    DWORD GetPosition() const { return m_position; }
    void SetPosition(DWORD position) { m_position = position; }
    CString GetName() const { return m_name; }
    void SetName(LPCTSTR name) { m_name = name; }

private:
    WORD m_version = 1;
    DWORD m_position = 0;
    CString m_name;
};
