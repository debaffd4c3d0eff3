// The Copyrights dialog: a track's two copyright contacts and the licence
// text that goes with its kind of use.
#include "app/TrackBrowser.h"

#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "app/TrackLoadingResources.h"
#include "mfc/Dialog.h"
#include "model/TrackInfo.h"
#include "util/Processes.h"

namespace {

// The whole file, or false when it cannot be read.
bool ReadTextFile(const char* path, std::string& text)
{
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    text.clear();
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) text.append(block, got);
    const bool read = !std::ferror(in);
    std::fclose(in);
    return read;
}

// Any kind other than 1 or 2 gets the personal-use text, so an unknown value still names a file.
const char* LicenceFileName(int usageKind)
{
    if (usageKind == 1) return "limited_use_trk_message.txt";
    if (usageKind == 2) return "production_use_trk_license.txt";
    return "personal_use_trk_license.txt";
}

// Fills its controls once, when the window is created, and shows the text from the top with
// nothing selected.
class CTrackCopyrightsDialog : public CDialog {
public:
    CTrackCopyrightsDialog(HWND owner, const CTrackInfo& info) : CDialog(IDD_TRACK_COPYRIGHTS, owner), m_info(info) {}

protected:
    BOOL OnInitDialog() override
    {
        SetDlgItemText(IDC_COPYRIGHT_PUBLISHING, m_info.publishingContact);
        SetDlgItemText(IDC_COPYRIGHT_RECORDING, m_info.recordingContact);
        std::string text;
        // A License.txt in the current directory wins over the text chosen by usage kind.
        // ReadTextFile empties its string once a file is open, so a part read before a failure is
        // not left in front of the second text. If neither file opens, the box stays empty.
        if (!ReadTextFile("License.txt", text))
            ReadTextFile(GetProgramFolder() + "\\Drivers\\" + LicenceFileName(m_info.usageKind), text);
        HWND edit = GetDlgItem(IDC_COPYRIGHT_LICENSE);
        ::SetWindowTextA(edit, text.c_str());
        ::SetFocus(edit);
        ::SendMessageA(edit, EM_SETSEL, 0, 0);
        ::SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        CenterWindowOnScreen(m_hWnd);
        // FALSE tells Windows that the focus is already set; TRUE would move it to the default
        // control.
        return FALSE;
    }

private:
    // Held by reference, which works because the dialog runs and ends inside ShowTrackCopyrights.
    const CTrackInfo& m_info;
};

}  // namespace

void ShowTrackCopyrights(HWND owner, const CTrackInfo& info)
{
    CTrackCopyrightsDialog dialog(owner, info);
    dialog.DoModal();
}
