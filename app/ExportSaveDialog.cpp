/*
 * Shows the export's save dialog and runs the panel hooked into it. RunExportSaveDialog fills the
 * record with stored defaults and passes its address as custom data; the hook picks it up at
 * WM_INITDIALOG and writes the typed values back when the name is accepted. In between, each type
 * change updates g_nExportFilterIndex, from which the layout and the description are worked out.
 * The state lives in globals, so the code serves one such dialog at a time.
 */
#include "app/ExportSaveDialog.h"

#include <commdlg.h>

#include "app/ExportMix.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/StudioGlobals.h"
#include "common/WindowFont.h"
#include "mfc/BoxSeam.h"
#include "model/Preferences.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "util/Registry.h"
#include "util/ResStrings.h"

// The order must follow ExportType, because the 1-based filter index is compared with its values:
// the second pair is RealAudio, 2. SoundFont, 5, has no entry here and is reached only by typing
// .sf2.
const char kExportFilter[] =
    "Wav Files (*.wav)|*.wav|RealAudio (*.rm)|*.rm|Windows Media (tm) Audio (*.wma)|*.wma|Track Files (*.trk)|*.trk||";

namespace {

const char kUserInfoKey[] = "User Info";
constexpr int kExportFolder = 18;

// A compressed format's quality list and texts.
struct QualityList {
    UINT label;
    UINT firstItem;
    int items;
    UINT firstDescription;
    UINT note;  // 0: a single blank
};
// Five items, 628 to 632, described by 634 to 638.
const QualityList kRealAudioList = {649, 628, 5, 634, 0};
const QualityList kWindowsMediaList = {661, 662, 4, 667, 683};

// Null means the type has no quality choice, which also selects the short layout.
const QualityList* QualityListOf(int filterIndex)
{
    if (filterIndex == static_cast<int>(ExportType::RealAudio)) return &kRealAudioList;
    if (filterIndex == static_cast<int>(ExportType::WindowsMedia)) return &kWindowsMediaList;
    return nullptr;
}

// The dialog's width as measured by the first layout; later layouts reuse it and change only the
// height.
int g_layoutWidth = 0;
// Set while a type change is being handled, so that a nested CDN_TYPECHANGE is ignored.
bool g_typeChangeRunning = false;

CString ItemText(HWND dialog, int id)
{
    char text[260] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void FillQualityList(HWND dialog, const QualityList& list)
{
    // Emptied first, since the list is refilled on each layout and would otherwise collect the
    // items of both formats. Selection returns to the first item.
    HWND box = ::GetDlgItem(dialog, kExportQualityList);
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    ::SetDlgItemTextA(dialog, kExportQualityLabel, LoadResString(list.label));
    for (int i = 0; i < list.items; ++i)
        ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResString(list.firstItem + i).GetString()));
    ::SendMessageA(box, CB_SETCURSEL, 0, 0);
}

void ShowItems(HWND dialog, const int* ids, int count, bool show)
{
    for (int i = 0; i < count; ++i) {
        // Disabled as well as hidden, so that hidden fields cannot be reached from the keyboard.
        HWND item = ::GetDlgItem(dialog, ids[i]);
        ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
        ::EnableWindow(item, show);
    }
}

// The proposed file name without its folder and extension.
CString TitleOfName(const char* name)
{
    CString title = name;
    // Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole name.
    // "C:\Mixes\Club.wav" becomes "Club.wav", then "Club".
    title = title.Mid(title.ReverseFind('\\') + 1);
    const int dot = title.ReverseFind('.');
    return dot < 0 ? title : title.Left(dot);
}

int FilterIndexOf(const OPENFILENAMEA* ofn)
{
    // A filter index of 0 or a missing record counts as the first filter, WAV.
    return ofn && ofn->nFilterIndex > 0 ? static_cast<int>(ofn->nFilterIndex) : 1;
}

void OnInit(HWND dialog, const OPENFILENAMEA* ofn)
{
    // The address RunExportSaveDialog put in the request; the record is the caller's and must live
    // as long as the dialog.
    g_pExportInfo = reinterpret_cast<CExportInfo*>(ofn->lCustData);
    if (g_pExportInfo) {
        ::SetDlgItemTextA(dialog, kExportAuthorEdit, g_pExportInfo->author);
        ::SetDlgItemTextA(dialog, kExportCopyrightEdit, g_pExportInfo->copyright);
    }
    ::SetDlgItemTextA(dialog, kExportTitleEdit, TitleOfName(ofn->lpstrFile));
    SetWindowFontBold(::GetDlgItem(dialog, kExportNoteLine), TRUE);
    // Must be set before CDN_INITDONE arrives, because the first layout takes its height from it.
    g_nExportFilterIndex = FilterIndexOf(ofn);
    NotifyDialogDriver(kExportSaveTemplate, ::GetParent(dialog));
}

void OnFileOk(HWND dialog, const OPENFILENAMEA* ofn)
{
    g_nExportFilterIndex = FilterIndexOf(ofn);
    const CString author = ItemText(dialog, kExportAuthorEdit);
    const CString title = ItemText(dialog, kExportTitleEdit);
    const CString copyright = ItemText(dialog, kExportCopyrightEdit);
    // Stored before the record is tested, so the names are kept for next time even without one.
    // The title belongs to one mix and is not stored.
    WriteProductRegistryString(kUserInfoKey, "Author", author);
    WriteProductRegistryString(kUserInfoKey, "Copyright", copyright);
    if (!g_pExportInfo) return;
    g_pExportInfo->author = author;
    g_pExportInfo->title = title;
    g_pExportInfo->copyright = copyright;
    g_pExportInfo->quality =
        static_cast<int>(::SendDlgItemMessageA(dialog, kExportQualityList, CB_GETCURSEL, 0, 0));
}

UINT_PTR OnNotify(HWND dialog, const OFNOTIFYA& notify)
{
    switch (notify.hdr.code) {
    case CDN_INITDONE:
        // Waits for this notification rather than WM_INITDIALOG, since by now the system has
        // finished arranging the dialog's own controls.
        LayoutExportDialog(dialog, true);
        break;
    case CDN_TYPECHANGE:
        if (g_typeChangeRunning) break;
        g_typeChangeRunning = true;
        g_nExportFilterIndex = FilterIndexOf(notify.lpOFN);
        LayoutExportDialog(dialog, false);
        g_typeChangeRunning = false;
        break;
    case CDN_FILEOK:
        OnFileOk(dialog, notify.lpOFN);
        break;
    default:
        break;
    }
    // For CDN_FILEOK, 0 lets the dialog accept the name and close.
    return 0;
}

}  // namespace

void LoadExportInfoDefaults(CExportInfo& info)
{
    info.author = ReadProductRegistryString(kUserInfoKey, "Author", "Korvel User");
    info.copyright = ReadProductRegistryString(kUserInfoKey, "Copyright", "Unknown");
}

bool RunExportSaveDialog(const CString& name, CExportInfo& info, CString& path)
{
    LoadExportInfoDefaults(info);
    FileDialogRequest request;
    request.save = true;
    request.owner = g_hMainWnd;
    request.title = LoadResString(140);
    request.filter = kExportFilter;
    request.defaultExt = "wav";
    request.initialName = name;
    if (g_pPreferences) request.initialFolder = g_pPreferences->m_folders[kExportFolder];
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE |
                    OFN_EXPLORER;
    request.templateId = kExportSaveTemplate;
    // The hook and the template take effect only with OFN_ENABLEHOOK and OFN_ENABLETEMPLATE in the
    // flags above.
    request.hook = ExportHookProc;
    request.customData = reinterpret_cast<LPARAM>(&info);
    FileDialogChoice choice;
    // On cancel path is untouched, but info already holds the defaults.
    if (!RunFileDialog(request, choice)) return false;
    path = choice.path;
    return true;
}

UINT_PTR CALLBACK ExportHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        OnInit(dialog, reinterpret_cast<const OPENFILENAMEA*>(lParam));
        // Nonzero leaves the initial keyboard focus to the system.
        return 1;
    }
    if (message == WM_NOTIFY) return OnNotify(dialog, *reinterpret_cast<const OFNOTIFYA*>(lParam));
    if (message == WM_COMMAND && LOWORD(wParam) == kExportQualityList && HIWORD(wParam) == CBN_SELCHANGE)
        UpdateExportDescription(dialog);
    return 0;
}

void LayoutExportDialog(HWND dialog, bool first)
{
    // The panel is a child of the save dialog, so it is the parent that is measured and resized.
    HWND saveDialog = ::GetParent(dialog);
    RECT rect = {};
    ::GetWindowRect(saveDialog, &rect);
    int left = rect.left;
    int top = rect.top;
    const int height = QualityListOf(g_nExportFilterIndex) ? kExportTallHeight : kExportShortHeight;
    // Only the first layout centres the dialog; later ones keep the corner where the user left it.
    // A 500-pixel-wide dialog in the short layout on a 1024 by 768 screen goes to 262, 224.
    if (first) {
        g_layoutWidth = rect.right - rect.left;
        left = (::GetSystemMetrics(SM_CXSCREEN) - g_layoutWidth) / 2;
        top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // The list is filled before the description is updated, since the description reads the list's
    // selection.
    if (const QualityList* list = QualityListOf(g_nExportFilterIndex)) FillQualityList(dialog, *list);
    UpdateExportDescription(dialog);
    ShowShortExportInfo(dialog, height == kExportShortHeight);
    ShowFullExportInfo(dialog, height == kExportTallHeight);
    ::MoveWindow(saveDialog, left, top, g_layoutWidth, height, TRUE);
}

void UpdateExportDescription(HWND dialog)
{
    // Stays empty for the compressed formats, which clears the short text when switching to them
    // from WAV or Track.
    CString line;
    // CB_GETCURSEL gives -1 when nothing is selected; the lookup below then uses the first
    // description. With RealAudio and selection 2 it loads string 634 + 2 = 636.
    const int selected = static_cast<int>(::SendDlgItemMessageA(dialog, kExportQualityList, CB_GETCURSEL, 0, 0));
    if (g_nExportFilterIndex == static_cast<int>(ExportType::Wav)) {
        // Worked out anew from session 0 at the song's tempo; without a song it is 0, which
        // WavEstimateText raises to its minimum.
        const DWORD bytes =
            g_pSong ? g_pSong->GetSession(0).GetRenderSize(g_pSong->GetTempo(), 44100, 2, 1) : 0;
        line = WavEstimateText(bytes, g_szLanguageSuffix);
    } else if (g_nExportFilterIndex == static_cast<int>(ExportType::Track)) {
        line = LoadResString(849);
    } else if (const QualityList* list = QualityListOf(g_nExportFilterIndex)) {
        ::SetDlgItemTextA(dialog, kExportQualityText,
                          LoadResString(list->firstDescription + static_cast<UINT>(selected < 0 ? 0 : selected)));
        ::SetDlgItemTextA(dialog, kExportNoteLine, list->note ? LoadResString(list->note) : CString(" "));
    }
    ::SetDlgItemTextA(dialog, kExportShortText, line);
}

void ShowShortExportInfo(HWND dialog, bool show)
{
    ::ShowWindow(::GetDlgItem(dialog, kExportShortGroup), show ? SW_SHOW : SW_HIDE);
    static const int line[] = {kExportShortText};
    ShowItems(dialog, line, 1, show);
}

void ShowFullExportInfo(HWND dialog, bool show)
{
    ::ShowWindow(::GetDlgItem(dialog, kExportFullGroup), show ? SW_SHOW : SW_HIDE);
    // kExportNoteLine is not in this list, so switching layouts neither hides nor disables it.
    static const int items[] = {kExportQualityLabel, kExportQualityList, kExportTitleLabel,  kExportTitleEdit,
                                kExportAuthorLabel,  kExportAuthorEdit,  kExportCopyrightLabel, kExportCopyrightEdit,
                                kExportQualityText};
    ShowItems(dialog, items, static_cast<int>(sizeof items / sizeof items[0]), show);
}
