#pragma once
// The personal-page wizard's colour-scheme page: the schemes the service
// offers, each with a preview picture lying in "Korvel Online\My Harbrel\"
// beside the program. The list is asked for once; a failed query is asked
// again the next time the page is shown.
#include "farsend/SchemeList.h"
#include "mfc/Dialog.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

#include <array>

enum { kSchemeListId = 1036, kSchemePreviewId = 1052 };

class CColorSchemePage : public CDialog {
public:
    explicit CColorSchemePage(CWnd* parent = nullptr);
    ~CColorSchemePage() override;

    // The selected scheme's name (empty when none).
    CString GetSelectedScheme();
    // Selects the first scheme named exactly so; otherwise nothing changes.
    void SelectScheme(const CString& name);
    int GetSchemeCount() const { return m_count; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool LoadSchemes();
    void InvalidatePreview();
    void PaintPreview();
    RECT PreviewRect() const;

    int m_initialSelection = 0;
    CStatic m_preview;
    CComboBox m_schemes;
    bool m_loaded = false;
    int m_count = 0;
    std::array<HBITMAP, kMaxSchemes> m_bitmaps{};
    std::array<CString, kMaxSchemes> m_names;
};
