// The personal-page wizard's requests that write and read the user's page:
// the profile with its picture, the custom tabs and the colour scheme.
#include "common/WindowFront.h"
#include "farsend/FarsendApp.h"
#include "farsend/FarsendStrings.h"
#include "farsend/HarbrelRules.h"
#include "farsend/HarbrelWizard.h"
#include "farsend/HttpFormPost.h"
#include "farsend/HttpTransfer.h"
#include "farsend/PersonalInfoPage.h"
#include "farsend/ServiceHosts.h"
#include "farsend/TabData.h"
#include "farsend/WebQuery.h"
#include "farsend/WizardMessages.h"
#include "farsend/WizardSteps.h"

namespace {

// Shows the wait cursor for the length of a scope and puts the earlier one back on each way out of
// it.
class WaitCursor {
public:
    WaitCursor() : m_saved(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_saved); }

private:
    HCURSOR m_saved;
};

}  // namespace

// Puts the focus on the field to correct, with its text selected, and returns 0 so that
// SubmitProfile can pass the refusal straight on.
int CPersonalInfoPage::Refuse(int editId) {
    HWND edit = GetDlgItem(editId);
    ::SetFocus(edit);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    return 0;
}

// Returns 0 to keep the page open after a failed check and 1 to let the wizard go on. The checks
// run before anything is sent. regenerate tells the caller that the page has to be built again:
// after a picture upload, or when the service reported its confirmation mail.
int CPersonalInfoPage::SubmitProfile(bool& regenerate) {
    regenerate = false;
    ReadControls();
    if (m_password != m_verify) {
        ShowPageMessage(m_hWnd, IDS_PASSWORDS_DIFFER);
        return Refuse(kProfilePasswordId);
    }
    if (!CFarsendApp::IsValidPassword(m_password)) {
        ShowPageMessage(m_hWnd, IDS_INVALID_PASSWORD);
        return Refuse(kProfilePasswordId);
    }
    if (m_artistName.IsEmpty() || m_city.IsEmpty()) {
        ShowPageMessage(m_hWnd, IDS_PROFILE_INCOMPLETE);
        // With both fields empty the artist name gets the focus first.
        return Refuse(m_artistName.IsEmpty() ? kProfileArtistId : kProfileCityId);
    }
    bool mailSent = false;
    {
        // The inner scope ends before any message box, so the user does not answer under a wait
        // cursor.
        WaitCursor wait;
        CHttpFormPost post(GetUploadHost(), LoadWizardText(IDS_NEWUSER_PATH));
        post.AddField("password", m_password);
        post.AddField("email", m_email);
        post.AddField("artist_name", m_artistName);
        post.AddField("city", m_city);
        post.AddField("country", m_country);
        post.AddField("id_page", "myharbrel");
        post.AddField("state", ProfileStateField(m_country, m_state));
        post.Send();
        mailSent = post.GetReply().Find("userSendAuthEmail") >= 0;
    }
    // The picture follows the profile post. A failed upload is reported by UploadPicture and does
    // not hold the wizard back.
    if (m_pictureChosen && !m_picturePath.IsEmpty() && UploadPicture()) regenerate = true;
    if (mailSent) {
        ShowPageMessage(m_hWnd, FormatString(IDS_CONFIRMATION_MAIL_SENT, m_email), MB_OK | MB_ICONINFORMATION);
        regenerate = true;
    }
    return 1;
}

// Sends the chosen picture with the login and returns true when the transfer finished. On success
// the page shows the stored picture's text; a cancelled and a broken transfer each get their own
// message.
bool CPersonalInfoPage::UploadPicture() {
    const std::vector<FormField> fields = {
        {"email", m_email}, {"password", m_password},
        {"image_type", PictureImageType(m_picturePath)}, {"image_name", m_pictureName},
    };
    const int result = UploadFile("upload/upPic.html", IDS_UPLOADING_PICTURE, fields, m_picturePath);
    // Done for each result and before any message, so the wizard takes input again even after a
    // failed transfer.
    HWND wizard = GetParent();
    ::EnableWindow(wizard, TRUE);
    BringWindowToFront(wizard);
    if (result == kTransferFinished) {
        CString shown;
        shown.Format(IDS_STORED_PICTURE, m_pictureName.GetString());
        SetPictureUploaded(shown);
        return true;
    }
    if (result == kTransferCancelled) ShowPageMessage(m_hWnd, IDS_UPLOAD_INCOMPLETE, MB_OK | MB_ICONINFORMATION);
    else ShowPageMessage(m_hWnd, IDS_CONNECTION_BROKEN, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Fills the tab pages and the colour scheme from what the service holds. One query object serves
// the four requests, so its parameters and replies are cleared before each; otherwise the e-mail
// and tab of an earlier request would still be in it.
void CHarbrelWizard::LoadProfileExtras() {
    const CString email = m_loginPage.GetEmail();
    CWebQuery query(GetUploadHost(), LoadWizardText(IDS_GETTABINFO_PATH));
    for (int n = 1; n <= 3; ++n) {
        query.ClearParams();
        query.ClearReplies();
        query.AddParam("email", email);
        CString tab;
        tab.Format("tab%d", n);
        query.AddParam("tab", tab);
        query.AddReplyKey("MIXtab::");
        // A request that fails leaves this tab's page as it is and goes on with the next tab.
        if (!query.Run()) continue;
        const std::optional<TabContent> content = ReadTabData(query.GetReplyValue("MIXtab::"));
        // Tab data that cannot be read ends the loading here, before the remaining tabs and the
        // scheme.
        if (!content) return;
        // The service's tabs count from 1 and the pages from 0: "tab3" fills m_tabPages[2].
        CCustomTabPage& page = m_tabPages[(size_t)(n - 1)];
        page.SelectTab(content->name);
        if (content->isList) {
            page.ClearList();
            for (const TabItem& item : content->items) page.InsertListItem(item.first, item.second, -1);
        } else {
            page.SetTabText(content->text);
        }
    }
    query.ClearParams();
    query.ClearReplies();
    query.SetPath("/upload/getartistinfo.html?");
    query.AddParam("email", email);
    query.AddReplyKey("MIXmyharbrel::");
    if (query.Run()) m_schemePage.SelectScheme(query.GetReplyValue("MIXmyharbrel::"));
}

// Stores the three tabs, then the scheme, and asks for the page last, so that it is generated
// after its contents were sent. One post object is reused, which makes the clearing and the order
// of calls matter.
void CHarbrelWizard::SubmitProfileExtras() {
    const CString email = m_loginPage.GetEmail();
    CHttpFormPost post(GetUploadHost(), "upload/submittab.html");
    {
        WaitCursor wait;
        for (int position = 0; position < 3; ++position) {
            post.ClearFields();
            post.AddField("email", email);
            post.AddField("password", m_loginPage.GetPassword());
            CString tab;
            // Tabs are numbered from 0 here, "0" to "2", whereas LoadProfileExtras asks for "tab1"
            // to "tab3".
            tab.Format("%d", position);
            post.AddField("tab", tab);
            post.AddField("data", m_tabPages[(size_t)position].BuildTabData());
            post.Send();
        }
        post.ClearFields();
        post.SetPath("upload/newuser.html");
        post.AddField("email", email);
        CString style = m_schemePage.GetSelectedScheme();
        // The scheme's name is sent in lower case.
        style.MakeLower();
        post.AddField("mykeltstyle", style);
        post.Send();
    }
    // The generation gets the style's fields too, the e-mail once more.
    post.SetPath("cgi-bin/gen_mykelt_data.pl");
    post.AddField("email", email);
    WaitCursor wait;
    post.Send();
}
