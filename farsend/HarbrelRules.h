#pragma once
// The rules of the personal-page wizard that need no window: the order of
// the login step's questions and requests, the two exports the studio is
// asked for and what becomes of them, and the small texts the service
// receives.
#include "mfc/String.h"

// The wizard's pages, in the order the wizard adds them.
enum HarbrelPage {
    kHarbrelLogin = 0,
    kHarbrelPersonalInfo = 1,
    kHarbrelFirstTab = 2,
    kHarbrelLastTab = 4,
    kHarbrelColorScheme = 5,
    kHarbrelProfileUpdated = 6,
    kHarbrelMixInfo = 7,
    kHarbrelSlots = 8,
};

// What Next on the login page does; the wizard carries each step out.
class LoginSteps {
public:
    virtual ~LoginSteps() = default;
    // "Not in our system": true to create a profile.
    virtual bool AskToCreateProfile() = 0;
    // Asks the service about the account in this service; true when it is
    // not registered here.
    virtual bool UnregisteredInThisZone() = 0;
    // The personal-info page emptied and given the login.
    virtual void PrepareNewProfile() = 0;
    virtual bool AcceptTerms() = 0;
    // Offers to mail the password (the page stays).
    virtual void OfferPasswordMail() = 0;
    // The slot page gets the login.
    virtual void GiveSlotsTheLogin() = 0;
    // The mix-info page's artist from the service.
    virtual void LoadMixArtist() = 0;
    // The personal-info page gets the login and its fields from the service.
    virtual void LoadProfile() = 0;
    virtual void ShowPage(HarbrelPage page) = 0;
};

// The login step after the fields were checked and the login saved, for the
// user status (0 known, 1 unknown, 2 refused) and the "Create / Modify
// Profile" box.
void RunLoginSteps(int userStatus, bool createProfile, LoginSteps& steps);

// The two exports the studio is asked for, at most one outstanding, the
// preview first.
enum class HarbrelExport { kNone, kPreview, kRemixable };

// The preview the service keeps is the export's first bytes.
constexpr unsigned long kPreviewBytes = 65000;

// The export request's parameter: the format in the low word, the quality
// (the preview's 1, the remixable version's compression index) in the high
// word.
unsigned long ExportRequestParam(HarbrelExport kind, int compressionIndex);

class HarbrelExportQueue {
public:
    // The next export to ask for among the ticked ones, now outstanding;
    // kNone when one is outstanding or none is left.
    HarbrelExport Next(bool previewTicked, bool remixableTicked);
    // The studio's completion of the outstanding export: which one it was
    // (kNone when none was outstanding).
    HarbrelExport Complete(int result);
    bool Outstanding() const { return m_outstanding != HarbrelExport::kNone; }
    bool Done(HarbrelExport kind) const;
    int Result(HarbrelExport kind) const;

private:
    struct State {
        bool requested = false;
        bool done = false;
        int result = 0;
    };
    State& Of(HarbrelExport kind) { return kind == HarbrelExport::kPreview ? m_preview : m_remixable; }
    const State& Of(HarbrelExport kind) const { return kind == HarbrelExport::kPreview ? m_preview : m_remixable; }

    State m_preview, m_remixable;
    HarbrelExport m_outstanding = HarbrelExport::kNone;
};

// After the uploads: the page is generated and the user asked whether to see
// it only when something went up and nothing failed; when nothing went up
// and the user has not been told why, the wizard says so.
enum class UploadEnding { kGenerateAndAsk, kTellNothingSent, kEnd };
UploadEnding EndingAfterUploads(int uploadsSent, int uploadsFailed, bool failureTold);

// The picture's "image_type": the last three characters of its path in
// lower case.
CString PictureImageType(const CString& path);
// The profile's "state": the state only for the USA.
CString ProfileStateField(const CString& country, const CString& state);
// The personal page (after the web-site host), the address percent-encoded.
CString HarbrelPagePath(const CString& email, long tickCount);
