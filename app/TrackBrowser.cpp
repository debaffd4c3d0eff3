/*
 * Lets the user pick, hear and adjust a track in the system's file dialog, extended by a panel of
 * its own. DoModal finds the starting path and runs the dialog; HookProc, FileNameBoxProc and
 * ListProc are plain window procedures that reach the browser through g_openBrowser, so only one
 * can be open. A changed selection makes RequestTrackInfo ask a worker for a CTrackInfo, which
 * returns as a posted message to OnNewInfo and is drawn by Paint. The chosen file is loaded into
 * m_loadedTrack, and m_handedOver tells the destructor whether that track still belongs to the
 * browser.
 */
#include "app/TrackBrowser.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "app/ButtonIcons.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/MissingTracks.h"
#include "app/StudioGlobals.h"
#include "app/TrackCustomising.h"
#include "app/TrackFiles.h"
#include "app/TrackLoadingResources.h"
#include "app/TrackPreview.h"
#include "app/TrackSettingsDialog.h"
#include "app/WaveFileDescription.h"
#include "app/WebLinks.h"
#include "common/TransparentBitmap.h"
#include "app/WaitCursor.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "model/TrackInfo.h"
#include "model/Trk.h"
#include "rooms/RemixRoom.h"
#include "rooms/ShellServices.h"
#include "util/ContentCd.h"
#include "util/Files.h"
#include "util/ResStrings.h"

namespace {

// The browser that is open; the hook and the subclassed windows are plain
// window procedures.
CTrackOpenDialog* g_openBrowser = nullptr;

// Kept inside a function so that it exists at the first use, even from another file's static
// object.
std::function<void(const char*)>& LinkOpener()
{
    static std::function<void(const char*)> opener;
    return opener;
}

// The extension is given without its dot and case does not matter. A dot in a folder name does no
// harm: "C:\my.songs\kick" compares "songs\kick", which matches neither "wav" nor "trk".
int HasExtension(const CString& path, const char* extension)
{
    const int dot = path.ReverseFind('.');
    return dot >= 0 && path.Mid(dot + 1).CompareNoCase(extension) == 0;
}

// Gives the control's place in the panel's own coordinates, as painting and hit tests need it. A
// missing control gives an empty rectangle, which no point lies in.
RECT ChildRect(HWND panel, int id)
{
    RECT area = {};
    HWND child = ::GetDlgItem(panel, id);
    if (!child) return area;
    ::GetWindowRect(child, &area);
    ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Text drawn word-wrapped and centred from top to bottom in area.
void DrawCentredText(HDC dc, const CString& text, RECT area, HFONT font, COLORREF colour)
{
    HGDIOBJ previous = ::SelectObject(dc, font);
    ::SetTextColor(dc, colour);
    ::SetBkMode(dc, TRANSPARENT);
    // DT_CALCRECT draws nothing but changes the rectangle it is given, so the measuring works on a
    // copy.
    RECT measured = area;
    const UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    const int height = ::DrawTextA(dc, text, -1, &measured, format | DT_CALCRECT);
    const int areaHeight = area.bottom - area.top;
    // Text 40 high in an area of 100 moves down by 30. Text that is taller than the area starts at
    // its top, so its beginning stays visible.
    if (height < areaHeight) area.top += (areaHeight - height) / 2;
    ::DrawTextA(dc, text, -1, &area, format);
    ::SelectObject(dc, previous);
}

// The system dialog's file-name box: the edit of that id, else (newer
// dialogs) the edit inside the file-name combo box.
HWND FileNameBox(HWND dialog)
{
    if (HWND box = ::GetDlgItem(dialog, IDC_SYSTEM_FILE_NAME)) return box;
    HWND combo = ::GetDlgItem(dialog, IDC_SYSTEM_FILE_NAME_COMBO);
    if (!combo) return nullptr;
    HWND edit = ::FindWindowExA(combo, nullptr, "Edit", nullptr);
    // Without an inner edit the combo box itself is used; null means the dialog has neither
    // control.
    return edit ? edit : combo;
}

// Pixels of pure magenta are left out as transparent. The bitmap is loaded for this one drawing
// and freed again.
void DrawBitmapResource(HDC dc, int id, const RECT& area)
{
    HBITMAP bitmap = ::LoadBitmapA(g_hInstance, MAKEINTRESOURCEA(id));
    if (!bitmap) return;
    DrawTransparentBitmap(dc, bitmap, area.left, area.top, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
}

}  // namespace

// Passing an empty function brings back the shell's own opening of links.
void SetLinkOpener(std::function<void(const char* link)> opener) { LinkOpener() = std::move(opener); }

// Windows gives every caller the same number for the same text and keeps it apart from the fixed
// message numbers. It is known only at run time.
CTrackOpenDialog::CTrackOpenDialog() { m_newInfoMessage = ::RegisterWindowMessageA("NewTrkInfo"); }

CTrackOpenDialog::~CTrackOpenDialog()
{
    // Comes before the track is deleted: StopPreview stops the player only while m_loadedTrack is
    // set.
    StopPreview();
    if (!m_handedOver) DeleteLoadedTrack();
    // The worker ends first, so no record is posted after the drain below.
    m_worker.reset();
    MSG pending;
    // Each record still in the queue owns memory that OnNewInfo would have taken over, so it is
    // deleted here. The null window covers messages for any window of this thread.
    while (::PeekMessageA(&pending, nullptr, m_newInfoMessage, m_newInfoMessage, PM_REMOVE))
        delete reinterpret_cast<CTrackInfo*>(pending.lParam);
    delete m_info;
    DeleteFonts();
    if (g_openBrowser == this) g_openBrowser = nullptr;
}

// Returns 0 without showing anything when a browser is already open or a check for the track
// folder or CD fails; otherwise the result is the file dialog's.
int CTrackOpenDialog::DoModal()
{
    if (g_openBrowser) return 0;
    // A path set beforehand wins. Next comes the current track's own file, and failing that the
    // preference folder of the deck.
    if (m_initialPath.IsEmpty()) {
        if (!g_pCurrentTrack || g_pCurrentTrack->GetPathName().IsEmpty()) {
            if (FirstSelectedTrack() != -1 && !CheckDefaultTrackDirectory(GetSingleSelectedTrack())) return 0;
            // A negative m_deck means no deck, and folder 0 stands in.
            if (g_pSong) m_initialPath = g_pSong->m_prefs.m_folders[m_deck < 0 ? 0 : m_deck];
        } else {
            m_initialPath = g_pCurrentTrack->GetPathName();
            // The browser works on a copy, so the settings dialog can change it freely. A set
            // m_originalTrack marks this case, and a cancelled settings dialog copies from it
            // again.
            m_loadedTrack = g_pCurrentTrack->Clone();
            m_originalTrack = g_pCurrentTrack;
            m_selectedPath = m_initialPath;
            if (!CheckTracksCdPresent()) return 0;
        }
    }
    FileDialogRequest request;
    request.owner = g_hMainWnd;
    request.filter = LoadResString(IDS_TRACK_FILTER);
    CString folder = m_initialPath;
    // "C:\Tracks\kick.trk" splits into the name "kick.trk" and the folder "C:\Tracks\". A path
    // ending in a backslash gives an empty name; without any backslash, ReverseFind gives -1 and
    // the whole text is the name.
    const int slash = folder.ReverseFind('\\');
    request.initialName = folder.Mid(slash + 1);
    request.initialFolder = folder.Left(slash + 1);
    request.title = LoadResString(IDS_LOAD_TRACK);
    request.defaultExt = LoadResString(IDS_TRACK_EXTENSION);
    request.flags = OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST |
                    OFN_PATHMUSTEXIST;
    request.templateId = IDD_TRACK_BROWSER_PANEL;
    request.hook = HookProc;
    // Tells OnFileNameSet that the first name is still to be matched with an item of the list.
    m_firstNameSet = 1;
    // Must be set before the dialog starts, as the hook finds its browser through it from the
    // first message on.
    g_openBrowser = this;
    FileDialogChoice choice;
    const int result = RunFileDialog(request, choice);
    g_openBrowser = nullptr;
    StopPreview();
    return result;
}

UINT_PTR CALLBACK CTrackOpenDialog::HookProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackOpenDialog* browser = g_openBrowser;
    if (!browser) return 0;
    // The panel is noted at WM_INITDIALOG. Messages before that, or from another window, get 0,
    // which leaves them to the default handling.
    if (message == WM_INITDIALOG) browser->m_panel = panel;
    if (browser->m_panel != panel) return 0;
    return browser->OnMessage(message, wParam, lParam);
}

UINT_PTR CTrackOpenDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The number is not a constant, so it cannot be a case of the switch. OnNewInfo takes over the
    // record.
    if (message == m_newInfoMessage) {
        OnNewInfo(reinterpret_cast<CTrackInfo*>(lParam));
        return TRUE;
    }
    switch (message) {
    case WM_INITDIALOG:
        // Posted and not called directly, so the settings open only after the dialog has finished
        // setting itself up.
        if (m_openSettingsAtStart && m_loadedTrack) ::PostMessageA(m_panel, WM_COMMAND, IDC_PANEL_SETTINGS, 0);
        return TRUE;
    case WM_DESTROY:
        // The worker posts to this panel, so it is ended while the window handle is still valid.
        m_worker.reset();
        m_panel = nullptr;
        return 0;
    case WM_PAINT:
        Paint();
        return TRUE;
    case WM_SETCURSOR: {
        POINT point;
        ::GetCursorPos(&point);
        ::ScreenToClient(m_panel, &point);
        // A dialog procedure returns a message's result through DWLP_MSGRESULT. TRUE there keeps
        // Windows from setting its own cursor over the hand.
        if (m_hand && LinkAt(point)) {
            ::SetCursor(m_hand);
            ::SetWindowLongPtrA(m_panel, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        // The two halves are signed: without the cast, a point 5 pixels left of the panel would
        // read as 65531.
        const POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (LinkAt(point)) OpenLink();
        return 0;
    }
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const OFNOTIFYA*>(lParam));
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return TRUE;
    default:
        return 0;
    }
}

UINT_PTR CTrackOpenDialog::OnNotify(const OFNOTIFYA& notify)
{
    switch (notify.hdr.code) {
    // A nonzero DWLP_MSGRESULT together with a return of TRUE keeps the file dialog open. It stays
    // open unless a track was loaded, and also after a double click, which plays the track where
    // OK would take it.
    case CDN_FILEOK: {
        int refuse = 1;
        if (m_pendingDoubleClick) {
            m_selectedPath = CurrentFilePath();
            if (PrepareSelectedTrack()) StartPreview();
            m_pendingDoubleClick = 0;
        } else if (LoadSelectedTrack()) {
            // From here on the destructor leaves the track alone.
            m_handedOver = 1;
            if (m_loadedTrack->IsMadeFromWave() && m_deck >= 0 && m_deck < CSong::kDecks) ClearDeckSlot(m_deck);
            refuse = 0;
        }
        ::SetWindowLongPtrA(m_panel, DWLP_MSGRESULT, refuse);
        return TRUE;
    }
    case CDN_SELCHANGE:
        StopPreview();
        RequestTrackInfo();
        m_selectedPath = CurrentFilePath();
        // A double click on a folder only opens that folder. The mark must go, or the next OK
        // would be taken as a request to play.
        if (IsExistingFolder(m_selectedPath)) m_pendingDoubleClick = 0;
        SelectFocusedItem();
        FocusList();
        return 0;
    case CDN_INITDONE:
        OnInitDone();
        return 0;
    default:
        return 0;
    }
}

// Runs at CDN_INITDONE, when the system dialog has placed its controls. The hook's panel is a
// child of that dialog, so the dialog is its parent.
void CTrackOpenDialog::OnInitDone()
{
    HWND dialog = ::GetParent(m_panel);
    ::SetDlgItemTextA(dialog, IDOK, LoadResString(IDS_LOAD_TRACK));
    // The places of the template's controls are kept as the areas Paint draws in and LinkAt tests.
    m_picture = ChildRect(m_panel, IDC_PANEL_PICTURE);
    m_usageIcon = ChildRect(m_panel, IDC_PANEL_USAGE_ICON);
    m_title = ChildRect(m_panel, IDC_PANEL_TITLE);
    m_authorLabel = ChildRect(m_panel, IDC_PANEL_AUTHOR_LABEL);
    m_author = ChildRect(m_panel, IDC_PANEL_AUTHOR);
    m_usageText = ChildRect(m_panel, IDC_PANEL_USAGE_TEXT);
    CreateFonts();
    ShowPlayIcon(IDI_PREVIEW_PLAY);
    SetButtonIcon(m_panel, IDC_PANEL_STOP, IDI_PREVIEW_STOP);
    SetButtonIcon(m_panel, IDC_PANEL_COPYRIGHT, IDI_COPYRIGHT);
    m_hand = ::LoadCursorA(g_hInstance, MAKEINTRESOURCEA(IDC_LINK_HAND));
    HWND fileName = FileNameBox(dialog);
    // Taken over once only: a second time would store FileNameBoxProc as its own next procedure
    // and call it without end.
    if (fileName && !m_fileNameProc)
        m_fileNameProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(fileName, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FileNameBoxProc)));
    // The system may have set the first name before the box was taken over.
    if (fileName && m_firstNameSet) {
        char text[MAX_PATH] = {};
        ::GetWindowTextA(fileName, text, sizeof text);
        OnFileNameSet(text);
    }
    // The system dialog's own painting must not cover what the panel draws.
    ::SetWindowLongPtrA(dialog, GWL_STYLE, ::GetWindowLongPtrA(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
    CenterWindowOnScreen(dialog);
}

void CTrackOpenDialog::CreateFonts()
{
    HFONT base = reinterpret_cast<HFONT>(::SendDlgItemMessageA(m_panel, IDC_PANEL_AUTHOR, WM_GETFONT, 0, 0));
    LOGFONTA face = {};
    // If the control has no font set, the system's stock dialog font is the base.
    if (!base || !::GetObjectA(base, sizeof face, &face)) ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    char language[16] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE, language, sizeof language);
    // The language is given as four hexadecimal digits, and 0411 is Japanese. It needs a font and
    // character set of its own to show its text.
    if (lstrcmpiA(language, "0411") == 0) {
        face.lfHeight = 12;
        face.lfCharSet = SHIFTJIS_CHARSET;
        lstrcpynA(face.lfFaceName, "MS Gothic", LF_FACESIZE);
    }
    m_normalFont = ::CreateFontIndirectA(&face);
    face.lfWeight = FW_BOLD;
    m_boldFont = ::CreateFontIndirectA(&face);
    // The same description is changed step by step, so the link font is bold as well as
    // underlined.
    face.lfUnderline = TRUE;
    m_linkFont = ::CreateFontIndirectA(&face);
}

// The handles are set to null afterwards, so a repeated call deletes nothing twice.
void CTrackOpenDialog::DeleteFonts()
{
    for (HFONT* font : {&m_normalFont, &m_boldFont, &m_linkFont}) {
        if (*font) ::DeleteObject(*font);
        *font = nullptr;
    }
}

void CTrackOpenDialog::OnCommand(int id)
{
    switch (id) {
    case IDC_PANEL_PLAY:
        StartPreview();
        FocusList();
        break;
    case IDC_PANEL_STOP:
        StopPreview();
        FocusList();
        break;
    case IDC_PANEL_SONG_TEMPO: {
        // StopPreview clears m_playing, so it is remembered first.
        const int wasPlaying = m_playing;
        StopPreview();
        m_atSongTempo = ::IsDlgButtonChecked(m_panel, IDC_PANEL_SONG_TEMPO) == BST_CHECKED;
        // The tempo is worked in while the track is loaded, so a changed box needs a new load and
        // not just a new start.
        PrepareSelectedTrack();
        if (wasPlaying) StartPreview();
        FocusList();
        break;
    }
    case IDC_PANEL_SETTINGS:
        StopPreview();
        if (OpenTrackSettings()) {
            m_handedOver = 1;
            EndWith(IDOK);
        } else {
            FocusList();
        }
        break;
    case IDC_PANEL_RECORDING:
        // Set before the cancel is posted, so the value is in place when the dialog closes.
        m_resultOverride = 4;
        EndWith(IDCANCEL);
        break;
    case IDC_PANEL_COPYRIGHT:
        if (m_info) ShowTrackCopyrights(m_panel, *m_info);
        FocusList();
        break;
    default:
        break;
    }
}

// Acts like a click on the system dialog's own button. The message is posted, so the handler that
// asked for it finishes before the dialog closes.
void CTrackOpenDialog::EndWith(int command)
{
    ::PostMessageA(::GetParent(m_panel), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
}

// Empty when there is no panel or the dialog gives no path, since the buffer starts zeroed.
CString CTrackOpenDialog::CurrentFilePath() const
{
    char path[MAX_PATH] = {};
    if (m_panel) ::SendMessageA(::GetParent(m_panel), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
    return path;
}

void CTrackOpenDialog::FocusList()
{
    if (m_list) ::SetFocus(m_list);
}

// The search starts at -1, before the first item. If no item has the focus, nothing is selected.
void CTrackOpenDialog::SelectFocusedItem()
{
    if (!m_list) return;
    const int focused = static_cast<int>(::SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focused < 0) return;
    LVITEMA item = {};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(m_list, LVM_SETITEMSTATE, focused, reinterpret_cast<LPARAM>(&item));
}

LRESULT CALLBACK CTrackOpenDialog::FileNameBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackOpenDialog* browser = g_openBrowser;
    // Without a browser or a stored procedure there is nothing to pass the message on to, so
    // Windows' default procedure handles it.
    if (!browser || !browser->m_fileNameProc) return ::DefWindowProcA(box, message, wParam, lParam);
    // The browser looks at the new text before the box itself receives it.
    if (message == WM_SETTEXT) browser->OnFileNameSet(reinterpret_cast<const char*>(lParam));
    return ::CallWindowProcA(browser->m_fileNameProc, box, message, wParam, lParam);
}

// Called for each text set in the file-name box, which is used as the moment to check whether the
// dialog now has another file list.
void CTrackOpenDialog::OnFileNameSet(const char* text)
{
    HWND dialog = ::GetParent(m_panel);
    HWND view = ::FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view ? ::FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    if (list && list != m_list) {
        // The list left behind gets its own procedure back before the new one is taken over, since
        // m_listProc holds only one.
        if (m_list && m_listProc) ::SetWindowLongPtrA(m_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_listProc));
        m_list = list;
        m_listProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    }
    // The first name is matched once. While no list exists yet the mark stays set, and a later
    // name tries again.
    if (m_firstNameSet && m_list && text) {
        LVFINDINFOA find = {};
        find.flags = LVFI_STRING;
        find.psz = text;
        const int at = static_cast<int>(::SendMessageA(m_list, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(&find)));
        if (at >= 0) {
            LVITEMA item = {};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(m_list, LVM_SETITEMSTATE, at, reinterpret_cast<LPARAM>(&item));
            ::SendMessageA(m_list, LVM_ENSUREVISIBLE, at, FALSE);
        } else {
            // Selecting an item brings a CDN_SELCHANGE that asks for the information. With no item
            // found no such message comes, so it is asked for here.
            RequestTrackInfo();
        }
        m_firstNameSet = 0;
    }
    SelectFocusedItem();
    FocusList();
}

LRESULT CALLBACK CTrackOpenDialog::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackOpenDialog* browser = g_openBrowser;
    if (!browser || !browser->m_listProc) return ::DefWindowProcA(list, message, wParam, lParam);
    // Copied first: the WM_NCDESTROY branch clears the member, yet that message must still reach
    // the old procedure.
    const WNDPROC next = browser->m_listProc;
    if (message == WM_KEYDOWN && (wParam == VK_SPACE || wParam == VK_RETURN)) browser->OnListKey(wParam);
    // Noted before the list handles the click, so the mark is there when CDN_FILEOK or
    // CDN_SELCHANGE reads it.
    if (message == WM_LBUTTONDBLCLK) browser->m_pendingDoubleClick = 1;
    // The last message a window gets. Forgetting the list here keeps FocusList and OnFileNameSet
    // from using a dead handle.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        browser->m_list = nullptr;
        browser->m_listProc = nullptr;
    }
    return ::CallWindowProcA(next, list, message, wParam, lParam);
}

void CTrackOpenDialog::OnListKey(WPARAM key)
{
    m_selectedPath = CurrentFilePath();
    // Folders and names without a file are left to the list's own key handling.
    if (!FileExists(m_selectedPath) || IsExistingFolder(m_selectedPath)) return;
    if (key == VK_SPACE) {
        if (m_playing)
            StopPreview();
        else
            StartPreview();
        return;
    }
    // A track already loaded from this path is kept and not read again.
    if (!m_loadedTrack || m_selectedPath != m_loadedTrack->GetPathName()) LoadSelectedTrack();
    m_handedOver = 1;
    EndWith(IDOK);
}

void CTrackOpenDialog::ShowPlayIcon(int icon)
{
    if (m_panel) SetButtonIcon(m_panel, IDC_PANEL_PLAY, icon);
}

void CTrackOpenDialog::DeleteLoadedTrack()
{
    if (!m_loadedTrack) return;
    // The global may point to the same track and must not outlive it.
    if (g_pCurrentTrack == m_loadedTrack) g_pCurrentTrack = nullptr;
    delete m_loadedTrack;
    m_loadedTrack = nullptr;
}

// Replaces the loaded track by the one at m_selectedPath. The preview is stopped before its track
// is deleted, and after a failed load there is no loaded track at all. The tempo counts only with
// effects.
int CTrackOpenDialog::LoadSelected(int withEffects, float tempo)
{
    WaitCursor wait;
    StopPreview();
    DeleteLoadedTrack();
    m_loadedTrack = withEffects ? LoadTrackWithEffects(m_selectedPath, 0, nullptr, tempo)
                                : LoadTrack(m_selectedPath, 0, nullptr);
    if (!m_loadedTrack) {
        ReportTrackLoadFailure(m_selectedPath);
        return 0;
    }
    m_loadedPath = m_selectedPath;
    // This track comes fresh from a file, so the original of an earlier copy no longer belongs to
    // it.
    m_originalTrack = nullptr;
    g_pCurrentTrack = m_loadedTrack;
    return 1;
}

// Loads for listening: with the box checked and a song tempo of 120 the effects are applied at
// 120. Unchecked, or with no tempo set, the plain track is loaded.
int CTrackOpenDialog::PrepareSelectedTrack()
{
    const float tempo = SongTempoIfSet();
    if (m_atSongTempo && tempo > 0.0f) return LoadSelected(1, tempo);
    return LoadSelected(0, 0.0f);
}

// Loads for use in the song, with effects whatever the tempo box says.
int CTrackOpenDialog::LoadSelectedTrack() { return LoadSelected(1, SongTempoIfSet()); }

void CTrackOpenDialog::StartPreview()
{
    if (m_playing) return;
    ShowPlayIcon(IDI_PREVIEW_STOP);
    // A track loaded from another path is replaced, so what is heard is what is selected.
    if (!m_loadedTrack || m_selectedPath != m_loadedTrack->GetPathName()) PrepareSelectedTrack();
    if (!m_loadedTrack) return;
    float tempo = m_loadedTrack->GetTempo();
    // Follows the same rule as PrepareSelectedTrack, so the player runs at the tempo the track was
    // loaded for.
    if (m_atSongTempo && SongTempoIfSet() > 0.0f) tempo = SongTempoIfSet();
    StartTrackPreview(m_loadedTrack, tempo);
    ShowPlayIcon(IDI_PREVIEW_PLAYING);
    m_playing = 1;
}

void CTrackOpenDialog::StopPreview()
{
    // The player is stopped only if a track is loaded; m_playing is cleared in either case, so the
    // call may be repeated.
    if (m_loadedTrack) {
        StopTrackPreview();
        if (m_panel) ShowPlayIcon(IDI_PREVIEW_PLAY);
    }
    m_playing = 0;
}

int CTrackOpenDialog::OpenTrackSettings()
{
    // A copy of the current track goes to the settings as it is; any other selection is loaded
    // afresh with effects.
    if (!m_originalTrack) LoadSelectedTrack();
    if (!m_loadedTrack) return 0;
    TrackSettingsOwner owner;
    owner.window = m_panel;
    // The address of the member is passed, so the browser sees it if the dialog puts another track
    // in its place.
    owner.track = &m_loadedTrack;
    owner.reference = m_originalTrack;
    owner.tempo = m_songTempo;
    CTrackSettingsDialog settings(owner, m_deck);
    if (settings.DoModal() == 1) return 1;
    // A cancelled dialog may have changed the track, so it is thrown away and made again, from the
    // original or from the file.
    DeleteLoadedTrack();
    g_pCurrentTrack = nullptr;
    if (m_originalTrack) {
        m_loadedTrack = m_originalTrack->Clone();
        g_pCurrentTrack = m_loadedTrack;
    } else {
        PrepareSelectedTrack();
    }
    return 0;
}

void CTrackOpenDialog::RequestTrackInfo()
{
    if (!m_worker) {
        HWND panel = m_panel;
        const UINT message = m_newInfoMessage;
        // The function holds copies of the window and the message number, not the browser, so it
        // touches none of its members from the worker.
        m_worker = std::make_unique<CTrackInfoWorker>([panel, message](std::unique_ptr<CTrackInfo> info) {
            // The message owns the record only if it was really posted; otherwise the unique_ptr
            // still deletes it.
            if (::PostMessageA(panel, message, 0, reinterpret_cast<LPARAM>(info.get()))) info.release();
        });
    }
    CString path = CurrentFilePath();
    int valid = 0;
    // Only an existing track or wave file enables the buttons. For a missing "C:\Tracks\gone.wav"
    // the request goes out for "C:\Tracks\", so the panel describes the folder.
    if (HasExtension(path, "wav") || HasExtension(path, "trk")) {
        if (FileExists(path) && !IsExistingFolder(path))
            valid = 1;
        else
            path = path.Left(path.ReverseFind('\\') + 1);
    }
    for (int id : {IDC_PANEL_SETTINGS, IDC_PANEL_PLAY, IDC_PANEL_STOP, IDC_PANEL_SONG_TEMPO})
        ::EnableWindow(::GetDlgItem(m_panel, id), valid);
    m_worker->Request(std::make_unique<CTrackInfo>(path));
}

void CTrackOpenDialog::OnNewInfo(CTrackInfo* info)
{
    if (!info) return;
    // Compared before the old record is deleted. An equal record causes no repainting.
    const bool same = m_info && m_info->Equals(*info);
    delete m_info;
    // The browser owns the record from here until the next one arrives or the destructor runs.
    m_info = info;
    if (!same)
        for (const RECT* area : {&m_picture, &m_usageIcon, &m_title, &m_authorLabel, &m_author, &m_usageText})
            ::InvalidateRect(m_panel, area, TRUE);
    const bool plain = info->IsWaveFile() || info->IsFolder();
    ::EnableWindow(::GetDlgItem(m_panel, IDC_PANEL_COPYRIGHT),
                   !info->publishingContact.IsEmpty() || !info->recordingContact.IsEmpty());
    ::ShowWindow(::GetDlgItem(m_panel, IDC_PANEL_PICTURE),
                 info->picture || info->pictureResource ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_panel, IDC_PANEL_LICENSE_LABEL), plain ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_panel, IDC_PANEL_COPYRIGHT), plain ? SW_HIDE : SW_SHOW);
}

// Title and picture both act as the link, but only when the track names one.
int CTrackOpenDialog::LinkAt(POINT point) const
{
    if (!m_info || m_info->titleLink.IsEmpty()) return 0;
    return ::PtInRect(&m_title, point) || ::PtInRect(&m_picture, point);
}

// OnMessage calls this only after LinkAt, which has made sure that m_info exists.
void CTrackOpenDialog::OpenLink()
{
    StopPreview();
    // A track file is outside input: only a web address goes to the shell.
    if (!IsWebLink(m_info->titleLink)) return;
    if (LinkOpener())
        LinkOpener()(m_info->titleLink);
    else
        ::ShellExecuteA(nullptr, "open", m_info->titleLink, nullptr, nullptr, SW_SHOWNORMAL);
}

void CTrackOpenDialog::Paint()
{
    // A preview that ended by itself is noticed here, at the next painting, and the play icon
    // comes back.
    if (m_playing && !IsTrackPreviewRunning()) {
        m_playing = 0;
        ShowPlayIcon(IDI_PREVIEW_PLAY);
    }
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even without information: they mark the panel as painted, and
    // otherwise WM_PAINT would keep coming.
    HDC dc = ::BeginPaint(m_panel, &paint);
    if (m_info) {
        const CTrackInfo& info = *m_info;
        const bool plain = info.IsWaveFile() || info.IsFolder();
        // The track's own picture goes before one from the program's resources.
        if (info.picture)
            DrawTransparentBitmap(dc, static_cast<HBITMAP>(info.picture), m_picture.left, m_picture.top,
                                  RGB(255, 0, 255));
        else if (info.pictureResource)
            DrawBitmapResource(dc, info.pictureResource, m_picture);
        // Kind 1 is limited and 2 is production; every other value counts as personal, here and in
        // the text below.
        if (!plain)
            DrawBitmapResource(dc, info.usageKind == 1   ? IDB_USAGE_LIMITED
                                   : info.usageKind == 2 ? IDB_USAGE_PRODUCTION
                                                         : IDB_USAGE_PERSONAL,
                               m_usageIcon);
        if (info.infoPresent) {
            const bool link = !info.titleLink.IsEmpty();
            DrawCentredText(dc, info.title, m_title, link ? m_linkFont : m_boldFont, link ? RGB(0, 0, 255) : 0);
        } else {
            // Without track information the title area explains what is selected, in the normal
            // font.
            CString text;
            if (info.IsFolder())
                text = LoadResString(IDS_FOLDER_HELP);
            else if (info.IsWaveFile())
                text = LoadResString(IDS_WAVE_FILE) + "\n\n" + DescribeWaveFile(info.path);
            else
                text = LoadResString(IDS_NO_TRACK_INFORMATION);
            DrawCentredText(dc, text, m_title, m_normalFont, 0);
        }
        if (!info.author.IsEmpty()) {
            HGDIOBJ previous = ::SelectObject(dc, m_normalFont);
            ::SetBkMode(dc, TRANSPARENT);
            // DrawText works on a copy of the area, so the stored one stays as OnInitDone measured
            // it.
            RECT label = m_authorLabel;
            ::DrawTextA(dc, LoadResString(IDS_AUTHOR), -1, &label, DT_RIGHT | DT_NOPREFIX);
            ::SelectObject(dc, m_boldFont);
            RECT author = m_author;
            ::DrawTextA(dc, info.author, -1, &author, DT_WORDBREAK | DT_NOPREFIX);
            ::SelectObject(dc, previous);
        }
        if (!plain) {
            const UINT usage = info.usageKind == 1   ? IDS_USAGE_LIMITED
                               : info.usageKind == 2 ? IDS_USAGE_PRODUCTION
                                                     : IDS_USAGE_PERSONAL;
            // The earlier font is put back after drawing, so m_boldFont is no longer in use when
            // DeleteFonts deletes it.
            HGDIOBJ previous = ::SelectObject(dc, m_boldFont);
            RECT area = m_usageText;
            ::DrawTextA(dc, LoadResString(usage), -1, &area, DT_WORDBREAK | DT_NOPREFIX);
            ::SelectObject(dc, previous);
        }
    }
    ::EndPaint(m_panel, &paint);
}
