#pragma once
// The personal-page wizard's mix-information page: the song's artist,
// title, category and description, and which versions go up (the
// 10-second preview, and the remixable version with its compression, a
// choice the page keeps hidden and ticked).
#include "mfc/Dialog.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

enum {
    kMixCategoryId = 1010,
    kMixDescriptionId = 1011,
    kMixPreviewBoxId = 1035,
    kMixRemixableBoxId = 1036,
    kMixCompressionId = 1066,
};

class CMixInfoPage : public CDialog {
public:
    explicit CMixInfoPage(CWnd* parent = nullptr);

    // The wizard's Next on this page: 1 when the upload may go on, else a
    // message has said what is missing.
    int CheckFields();
    // Fills the artist from the service's answer for the e-mail; a failed
    // query or a missing key leaves it as it was.
    void LoadArtistInfo(const CString& email);

    void SetRemixable(int ticked) { m_remixable = ticked; }
    CString GetArtist();
    CString GetTitle();
    CString GetDescription();
    CString GetCategory();
    int IsPreviewChecked();
    int IsRemixableChecked();
    int GetCompressionIndex();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Escape, here, closes the whole wizard.
    void OnCancel() override;
    void OnOK() override {}

private:
    void ReadControls() { if (m_hWnd) UpdateData(TRUE); }

    CComboBox m_compression;
    CEdit m_descriptionEdit;
    CComboBox m_categories;
    int m_preview;
    int m_remixable = 0;
    CString m_artist;
    int m_categoryIndex = -1;
    CString m_title;
    CString m_description;
    int m_compressionIndex = -1;
};
