// The shell's "Save Tracks with Mix File" dialog as the song's copier sees
// it: the bar, the file line, and whether the user has closed it.
#include "studio/StudioServices.h"

#include "util/SaveTracksProgress.h"

namespace {

// The bar and the file line pump the thread's messages while the decks are
// copied: the owner (the studio's window) takes no input meanwhile, so no
// command can change or free a deck in the middle of its copy.
class SaveTracksDialog : public SaveTracksProgressView {
public:
    SaveTracksDialog(HWND dialog, HWND bar, HWND text)
        : m_dialog(dialog), m_bar(bar), m_text(text), m_owner(::GetWindow(dialog, GW_OWNER))
    {
        // An owner another box had disabled already is that box's to enable.
        m_ownerDisabled = m_owner && !::EnableWindow(m_owner, FALSE);
    }
    ~SaveTracksDialog() override
    {
        // The owner first, so that it takes the activation back.
        if (m_ownerDisabled && ::IsWindow(m_owner))
            ::EnableWindow(m_owner, TRUE);
        CloseSaveTracksProgress(&m_dialog, &m_bar, &m_text);
    }
    SaveTracksDialog(const SaveTracksDialog&) = delete;
    SaveTracksDialog& operator=(const SaveTracksDialog&) = delete;

    // Cancel, the close box and a destroyed window all end the copy.
    bool IsShown() override { return ::IsWindow(m_dialog) && ::IsWindowVisible(m_dialog); }
    void SetPosition(int percent) override { SetSaveTracksProgress(m_bar, percent); }
    void ShowFileName(const CString& name) override { SetSaveTracksText(m_text, name.GetString()); }

private:
    HWND m_dialog;
    HWND m_bar;
    HWND m_text;
    HWND m_owner;
    bool m_ownerDisabled = false;
};

}  // namespace

std::unique_ptr<SaveTracksProgressView> OpenSaveTracksDialog()
{
    HWND bar = nullptr, text = nullptr;
    HWND dialog = OpenSaveTracksProgress(&bar, &text);
    if (!dialog)
        return nullptr;
    return std::make_unique<SaveTracksDialog>(dialog, bar, text);
}
