// The Sound Card page: latencies, editor fill and voices for the next time
// the output opens, the ASIO driver from the host's driver list, and a
// check of the DirectSound driver before a DirectSound choice is accepted.
#include "app/AudioOutput.h"
#include "app/MainWindow.h"
#include "app/OptionsPages.h"
#include "app/OptionsResources.h"
#include "mixer/MixerApi.h"
#include "model/PerformanceSwitches.h"
#include "sdk/asio/AsioHost.h"
#include "util/MessageBoxes.h"

#include <iterator>

namespace {

// The edit controls whose changes OnCommand passes to MarkModifiedOn; a new edit field on the page
// needs its id here as well.
const int kSoundCardEdits[] = {IDC_PAGE_MIN_LATENCY, IDC_PAGE_NORMAL_LATENCY, IDC_PAGE_MAX_LATENCY,
                               IDC_PAGE_MAX_VOICES, IDC_EDITOR_FILL};

constexpr int kFactoryEditorFill = 20;
constexpr int kFactoryVoices = 48;

}  // namespace

// Each triple runs minimum, normal, maximum, in rising or equal order. forDialog matters in one
// case, DirectSound without emulation: the page gets 8, 8, 12 and the older dialog 6, 8, 12. A
// type that is neither DirectSound nor ASIO gets 12 for all three.
LatencyTriple FactoryLatency(int outputType, bool softwareEmulation, bool forDialog) {
    switch (outputType) {
    case MIXER_TYPE_DIRECTSOUND:
        if (softwareEmulation) return {8, 12, 36};
        return {forDialog ? 6 : 8, 8, 12};
    case MIXER_TYPE_ASIO:
        return {2, 2, 16};
    default:
        return {12, 12, 12};
    }
}

bool DirectSoundIsEmulated() { return MixerIsDSSoftwareEmulation(g_hMainWnd) == 1; }

// One object lives from the first call to the end of the program, so OnInitDialog, StoreSettings
// and SetDefaults work on the same values, and the reference stays valid after the page closes.
CPerformance& SoundCardPageSettings() {
    static CPerformance settings;
    return settings;
}

// The switches serve as the carrier: source is applied to them, g_pPerformance reads them back,
// and the saved copy then returns, so g_PerformanceSwitches ends as it began. Without a
// g_pPerformance nothing is touched.
void CopyEngineSettings(const CPerformance& source) {
    if (!g_pPerformance) return;
    // Through the engine's switches: exactly the fields they carry.
    const PerformanceSwitches live = g_PerformanceSwitches;
    source.ApplyToEngine();
    g_pPerformance->ReadFromEngine();
    g_PerformanceSwitches = live;
}

CSoundCardOptionsTab::CSoundCardOptionsTab() : COptionsPage(IDD_SOUND_CARD_OPTIONS, "Sound Card") {}

void CSoundCardOptionsTab::ReadFieldsFrom(const CPerformance& settings) {
    m_fields.outputType = settings.m_outputType;
    m_fields.editorFill = (UINT)settings.m_editorFill;
    m_fields.maxVoices = settings.m_maxVoices;
    m_fields.maxLatency = (UINT)settings.m_fillMax;
    m_fields.minLatency = (UINT)settings.m_fillMin;
    m_fields.normalLatency = (UINT)settings.m_fillNormal;
}

// Runs in both directions, filling the controls or reading them. Each range check directly follows
// the transfer of its own field, so a refused value is reported at the control it came from.
void CSoundCardOptionsTab::DoDataExchange(CDataExchange* pDX) {
    // Every count starts at 1: no output block is no sound (the DirectSound
    // pump and the Editing Studio's fill then write nothing).
    DDX_Text(pDX, IDC_PAGE_MIN_LATENCY, m_fields.minLatency);
    DDV_MinMaxUInt(pDX, m_fields.minLatency, 1, 100);
    DDX_Text(pDX, IDC_PAGE_NORMAL_LATENCY, m_fields.normalLatency);
    DDV_MinMaxUInt(pDX, m_fields.normalLatency, 1, 100);
    DDX_Text(pDX, IDC_PAGE_MAX_LATENCY, m_fields.maxLatency);
    DDV_MinMaxUInt(pDX, m_fields.maxLatency, 1, 100);
    // The voice count is one byte and the mixer needs at least one voice.
    DDX_Text(pDX, IDC_PAGE_MAX_VOICES, m_fields.maxVoices);
    DDV_MinMaxUInt(pDX, m_fields.maxVoices, 1, 255);
    DDX_Text(pDX, IDC_EDITOR_FILL, m_fields.editorFill);
    DDV_MinMaxUInt(pDX, m_fields.editorFill, 1, 500);
}

// The order matters: the engine's values go into the shared settings, from there into the fields,
// and FillControls comes after both.
BOOL CSoundCardOptionsTab::OnInitDialog() {
    CPerformance& settings = SoundCardPageSettings();
    settings.ReadFromEngine();
    ReadFieldsFrom(settings);
    FillControls();
    // The radio buttons have consecutive ids, so type 0 checks IDC_DIRECTSOUND itself. A type
    // outside 0 to 2 checks none.
    if (m_fields.outputType >= 0 && m_fields.outputType <= 2)
        ::CheckRadioButton(m_hWnd, IDC_DIRECTSOUND, IDC_ASIO, IDC_DIRECTSOUND + m_fields.outputType);
    HWND list = GetDlgItem(IDC_ASIO_DRIVERS);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    const LONG count = AsioDriverCount();
    for (LONG i = 0; i < count; ++i) {
        char name[260] = "";
        // Inserted at position i rather than added, since a sorting list could move an added name,
        // and m_driverIndex is both list position and driver number.
        if (AsioDriverName(i, name, sizeof name)) ::SendMessageA(list, CB_INSERTSTRING, (WPARAM)i, (LPARAM)name);
    }
    // The switch holds the index as an unsigned word; the cast through SHORT turns 0xFFFF back
    // into -1, which CB_SETCURSEL takes as no selection.
    m_driverIndex = (SHORT)g_PerformanceSwitches.outputDevice;
    ::SendMessageA(list, CB_SETCURSEL, (WPARAM)m_driverIndex, 0);
    return TRUE;
}

BOOL CSoundCardOptionsTab::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == IDC_ASIO_DRIVERS && HIWORD(wParam) == CBN_SELCHANGE) {
        // Only remembers the choice; the engine switches keep the old driver until StoreSettings.
        m_driverIndex = (int)::SendDlgItemMessageA(m_hWnd, IDC_ASIO_DRIVERS, CB_GETCURSEL, 0, 0);
        return TRUE;
    }
    return MarkModifiedOn(wParam, nullptr, 0, kSoundCardEdits, (int)std::size(kSoundCardEdits));
}

// A DirectSound choice has to pass the probe first. When it fails, the report is shown and FALSE
// is returned before the base class applies anything. A page without a window has no button to
// read and skips the probe.
BOOL CSoundCardOptionsTab::OnApply() {
    if (m_hWnd && IsDlgButtonChecked(IDC_DIRECTSOUND) == BST_CHECKED) {
        char report[260] = "";
        if (!ProbeDirectSound(report)) {
            MessageBoxText(report);
            return FALSE;
        }
    }
    return COptionsPage::OnApply();
}

void CSoundCardOptionsTab::StoreSettings() {
    // The reverse of the cast in OnInitDialog: -1 is stored as 0xFFFF.
    g_PerformanceSwitches.outputDevice = (WORD)(SHORT)m_driverIndex;
    CPerformance& settings = SoundCardPageSettings();
    settings.m_outputType = (SHORT)m_fields.outputType;
    settings.m_editorFill = (int)m_fields.editorFill;
    settings.m_maxVoices = (BYTE)m_fields.maxVoices;
    settings.m_fillMax = (int)m_fields.maxLatency;
    settings.m_fillMin = (int)m_fields.minLatency;
    settings.m_fillNormal = (int)m_fields.normalLatency;
    settings.m_outputDevice = (SHORT)m_driverIndex;
    // The engine gets the values first, then CopyEngineSettings brings the same ones into
    // g_pPerformance, which is a separate object.
    settings.ApplyToEngine();
    CopyEngineSettings(settings);
}

// Changes only the page's settings and controls; the engine keeps its values until StoreSettings.
// The latencies follow the mixer type in force, not the button chosen on the page.
void CSoundCardOptionsTab::SetDefaults() {
    CPerformance& settings = SoundCardPageSettings();
    const LatencyTriple latency = FactoryLatency(GetMixerType(), DirectSoundIsEmulated(), false);
    settings.m_fillMin = latency.minimum;
    settings.m_fillNormal = latency.normal;
    settings.m_fillMax = latency.maximum;
    settings.m_editorFill = kFactoryEditorFill;
    settings.m_maxVoices = kFactoryVoices;
    // ReadFieldsFrom overwrites every field, so the page's output type is put aside and restored;
    // defaults do not change it.
    const int outputType = m_fields.outputType;
    ReadFieldsFrom(settings);
    m_fields.outputType = outputType;
    if (m_hWnd) FillControls();
}
