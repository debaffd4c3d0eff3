#pragma once
// The radio wizard's description of the mix (dialog 136): artist, title,
// category, description and the artist's URL, shown as a placeholder when
// the artist has none.
#include "mfc/Dialog.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

class CWizardFrame;

enum {
    kDescribeArtistId = 1025,
    kDescribeTitleId = 1009,
    kDescribeCategoryId = 1010,
    kDescribeTextId = 1011,
    kDescribeUrlId = 1027,
};

class CDescribeMixPage : public CDialog {
public:
    // The title starts as the studio's mix name.
    explicit CDescribeMixPage(CWizardFrame* frame);

    CString GetArtist();
    CString GetTitle();
    CString GetDescription();
    // The selected category's text, empty when none is selected.
    CString GetCategory();
    void SetArtist(const CString& text);
    // An empty URL shows the placeholder "No Artist URL Specified".
    void SetUrl(const CString& text);
    // The URL, empty while the placeholder shows.
    CString GetUrl();
    // 1 when artist and title are filled; else a message, the empty field
    // focused, 0.
    int Validate();
    // The artist and URL the service holds for the account.
    void LoadArtistInfo(const CString& email);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FocusField(int controlId);

    CWizardFrame* m_frame;
    CComboBox m_category;
    CString m_description;
    CString m_artist;
    CString m_url;
    CString m_title;
    bool m_categoriesLoaded = false;
};
