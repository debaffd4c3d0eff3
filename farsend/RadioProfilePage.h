#pragma once
// The radio wizard's profile page (dialog 138): the account's password
// twice, the artist name and the artist URL, sent to the service as an
// account update. E-mail and passwords are kept in lower case.
#include "mfc/Dialog.h"
#include "mfc/String.h"

class CWizardFrame;

enum {
    kProfileEmailId = 1019,
    kProfilePasswordId = 1020,
    kProfileVerifyId = 1006,
    kProfileArtistId = 1007,
    kProfileUrlId = 1008,
};

class CRadioProfilePage : public CDialog {
public:
    explicit CRadioProfilePage(CWizardFrame* frame);

    void SetEmail(const CString& text);
    void SetPassword(const CString& text);
    void SetVerify(const CString& text);
    CString GetEmail();
    CString GetPassword();
    CString GetArtistName();
    // The URL without an "http://" prefix (shown in a box when one was cut).
    CString GetArtistUrl();

    // The artist name and URL the service holds for the account.
    void LoadProfile(const CString& email);
    // 1 when the passwords match and hold only letters and digits; else a
    // message, the verify field emptied, 0.
    int CheckPasswords();
    // Checks the fields and sends the account update; 1, or 0 after a message.
    int Submit();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Reads the fields and lower-cases e-mail and passwords.
    void ReadFields();
    void StripHttpPrefix();

    CWizardFrame* m_frame;
    CString m_email;
    CString m_password;
    CString m_verify;
    CString m_artistName;
    CString m_artistUrl;
};
