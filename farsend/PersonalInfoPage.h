#pragma once
// The personal-page wizard's personal-information page: password (typed
// twice), artist name, city, country, US state and a picture. The e-mail
// comes from the login page. The country and state lists are refilled on
// every showing and the stored values selected again.
#include "mfc/Dialog.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

enum {
    kProfileStateId = 1034,
    kProfileCountryId = 1035,
    kProfileCityId = 1033,
    kProfileArtistId = 1032,
    kProfilePasswordId = 1020,
    kProfileVerifyId = 1006,
    kProfileEmailId = 1019,
    kProfilePictureId = 1013,
    kProfileBrowseId = 1001,
    kProfileClearId = 1002,
    kProfileNotApplicableId = 1076,
};

class CPersonalInfoPage : public CDialog {
public:
    explicit CPersonalInfoPage(CWnd* parent = nullptr);

    void ResetFields();
    // Each stored in lower case and shown.
    void SetEmail(const CString& email);
    void SetPassword(const CString& password);
    void SetVerify(const CString& verify);
    // Fills the profile from the service; only an answer with all six keys
    // changes the fields.
    void LoadArtistInfo(const CString& email);
    // The wizard's Next on this page: the profile (and a newly chosen
    // picture) to the service. 1 to go on, with regenerate set when the
    // page must be generated again; 0 when a message said what to mend.
    int SubmitProfile(bool& regenerate);
    // Removes the picture on the service and has the page generated again.
    bool ClearPicture();

    CString GetArtistName();
    CString GetCity();
    CString GetCountry();
    CString GetState();
    CString GetPicturePath();
    CString GetPassword();
    CString GetVerify();
    CString GetEmail() const { return m_email; }
    CString GetPictureName();
    bool IsPictureChosen() const { return m_pictureChosen; }
    // After the picture went up: the name shown changes, the flag clears.
    void SetPictureUploaded(const CString& shownName);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ReadControls() { if (m_hWnd) UpdateData(TRUE); }
    void ShowFields();
    void OnCountryChanged();
    void UpdatePictureControls();
    void OnBrowse();
    void OnClear();
    void SetLower(CString& field, const CString& text);
    // Focuses the edit and selects its text; 0.
    int Refuse(int editId);
    // The picture to the service; true when it went up.
    bool UploadPicture();

    CComboBox m_stateBox;
    CComboBox m_countryBox;
    CString m_city;
    CString m_artistName;
    CString m_country;
    CString m_state;
    CString m_password;
    CString m_verify;
    CString m_email;
    CString m_pictureName;
    bool m_pictureChosen = false;
    CString m_picturePath;
};
