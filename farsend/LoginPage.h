#pragma once
// The login page of both wizards (dialog 134): e-mail, password and the
// "Create / Modify Profile" box, and the two account queries every login
// runs. E-mail and password are lower-cased whenever they are read.
//
// CLoginPage is the radio wizard's page: typing an address other than the
// saved one empties the password, typing the saved one back restores it.
// CHarbrelLoginPage is the personal-page wizard's: its own prompt, and the
// password stays as typed.
#include "mfc/Dialog.h"
#include "mfc/String.h"

class CWizardFrame;

enum {
    kLoginEmailId = 1019,
    kLoginPasswordId = 1020,
    kLoginCreateProfileId = 1017,
    kLoginPromptId = 1008,
};

class CLoginPage : public CDialog {
public:
    explicit CLoginPage(CWizardFrame* frame);

    // The saved login, put in the fields before the page is created.
    void SetLogin(const CString& email, const CString& password);
    // The login saved by the last run.
    void LoadSavedLogin();
    // Next on the page: both fields are needed, also to create an account
    // (without them the service could only answer that the password is
    // wrong); they are saved before any check. False when one is empty
    // (the user has been told).
    bool TakeLogin(CString& email, CString& password);

    CString GetEmail();
    CString GetPassword();
    int GetCreateProfile();
    void SetCreateProfile(int state);

    // 0 the account exists and the password is right, 1 no such account,
    // 2 a wrong password, any other answer, a failed query or an empty field.
    int CheckUser();
    // 0 when the account has not confirmed its address for the service
    // (authTag "auth_radio" or "auth_harbrel") or the query failed, else 1
    // (also with an empty field, without a query). Shows the service's
    // answer.
    int Validate(const char* authTag);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnChangeEmail();

    virtual UINT PromptId() const;
    virtual bool RestoresPassword() const { return true; }
    void ShowPrompt();

    CWizardFrame* m_frame;

private:
    CString m_email;
    CString m_password;
    int m_createProfile = 0;
    CString m_prompt;
};

class CHarbrelLoginPage : public CLoginPage {
public:
    explicit CHarbrelLoginPage(CWizardFrame* frame) : CLoginPage(frame) {}

protected:
    BOOL OnInitDialog() override;
    UINT PromptId() const override;
    bool RestoresPassword() const override { return false; }
};
