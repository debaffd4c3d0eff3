/*
 * Decides the wizard's steps without touching a window: callers pass in states and counts and get
 * back the next action. The login rules drive a LoginSteps object, which does the asking and
 * showing. The export queue alternates between Next, which marks an export outstanding, and
 * Complete, which files its result and frees the queue for the other one. The remaining functions
 * turn values into what the service expects.
 */
#include "farsend/HarbrelRules.h"

#include "farsend/RadioRules.h"
#include "farsend/WebQueryText.h"

void RunLoginSteps(int userStatus, bool createProfile, LoginSteps& steps) {
    bool needProfile = false;
    bool newProfile = false;
    if (userStatus == kUserUnknown) {
        newProfile = createProfile || steps.AskToCreateProfile();
        if (!newProfile) {
            steps.ShowPage(kHarbrelLogin);
            return;
        }
    } else if (steps.UnregisteredInThisZone()) {
        // A known user not registered in this zone passes through the terms first and then still
        // reaches LoadProfile below.
        needProfile = true;
        newProfile = true;
    }
    if (newProfile) {
        steps.PrepareNewProfile();
        if (!steps.AcceptTerms()) {
            steps.ShowPage(kHarbrelLogin);
            return;
        }
        steps.ShowPage(kHarbrelPersonalInfo);
    }
    if (userStatus == kUserRefused) {
        steps.OfferPasswordMail();
        return;
    }
    // An unknown user who accepted the terms stops here, on the empty personal-info page.
    if (userStatus != kUserKnown) return;
    steps.GiveSlotsTheLogin();
    if (!needProfile && !createProfile) {
        steps.LoadMixArtist();
        steps.ShowPage(kHarbrelMixInfo);
        return;
    }
    steps.LoadProfile();
    steps.ShowPage(kHarbrelPersonalInfo);
}

unsigned long ExportRequestParam(HarbrelExport kind, int compressionIndex) {
    if (kind == HarbrelExport::kPreview) return 0x10000ul;
    // A negative index counts as 0. Index 2 gives 0x20003: quality 2 above format 3.
    const unsigned long quality = compressionIndex < 0 ? 0 : (unsigned long)compressionIndex & 0xFFFFul;
    return (quality << 16) | 3ul;
}

// With both ticked, the first call gives the preview, a second gives kNone until Complete, and the
// next gives the remixable version. Requested exports are not offered again, even when their
// result was bad.
HarbrelExport HarbrelExportQueue::Next(bool previewTicked, bool remixableTicked) {
    if (Outstanding()) return HarbrelExport::kNone;
    for (const auto& [kind, ticked] : {std::pair{HarbrelExport::kPreview, previewTicked},
                                       std::pair{HarbrelExport::kRemixable, remixableTicked}}) {
        State& state = Of(kind);
        if (!ticked || state.requested || state.done) continue;
        state.requested = true;
        m_outstanding = kind;
        return kind;
    }
    return HarbrelExport::kNone;
}

HarbrelExport HarbrelExportQueue::Complete(int result) {
    const HarbrelExport kind = m_outstanding;
    if (kind == HarbrelExport::kNone) return kind;
    State& state = Of(kind);
    state.done = true;
    state.result = result;
    m_outstanding = HarbrelExport::kNone;
    return kind;
}

bool HarbrelExportQueue::Done(HarbrelExport kind) const { return kind != HarbrelExport::kNone && Of(kind).done; }

int HarbrelExportQueue::Result(HarbrelExport kind) const { return Done(kind) ? Of(kind).result : 0; }

UploadEnding EndingAfterUploads(int uploadsSent, int uploadsFailed, bool failureTold) {
    // One sent and one failed gives kEnd: the page is not generated after a partial success.
    if (uploadsSent > 0 && uploadsFailed == 0) return UploadEnding::kGenerateAndAsk;
    if (uploadsSent == 0 && uploadsFailed == 0 && !failureTold) return UploadEnding::kTellNothingSent;
    return UploadEnding::kEnd;
}

CString PictureImageType(const CString& path) {
    // "Photo.JPG" gives "jpg" and "photo.jpeg" gives "peg"; a path of three characters or fewer is
    // taken whole.
    CString type = path.GetLength() > 3 ? path.Right(3) : path;
    type.MakeLower();
    return type;
}

CString ProfileStateField(const CString& country, const CString& state) { return country == "USA" ? state : "--"; }

CString HarbrelPagePath(const CString& email, long tickCount) {
    CString rnd;
    // A changing number makes each address differ, so a browser does not show a cached page for
    // it.
    rnd.Format("%ld", tickCount);
    return "/myharbrel/index.html?email=" + EscapeQueryValue(email) + "&rnd=" + rnd;
}
