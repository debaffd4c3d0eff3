// The FX Studio's parameter dialogs: one parameter's value and range typed
// in (170), with a unit list for time and frequency parameters (171). The
// numbers show and read as "%lf" (finite ones only); unit changes stay
// pending until OK.
#include <cmath>
#include <cstdio>

#include "app/MainWindow.h"
#include "fxoffline/DSPEffect.h"
#include "mfc/Dialog.h"
#include "rooms/FxRoom.h"
#include "rooms/FxValues.h"
#include "util/ResStrings.h"

namespace {

// Lets the user type one effect parameter's value, minimum and maximum and, in the unit dialog,
// choose its unit and whether it is an integer. RunDialog copies the parameter into an
// FxParamDialog, shows it modally and copies the numbers back only after OK. Inside the dialog the
// edit fields hold what was typed until OnOK reads them, and a newly chosen unit waits beside the
// old one. The entry functions at the end differ only in the mode they pass or pick.
constexpr UINT kPlainDialog = 170, kUnitDialog = 171;
constexpr int kNameText = 1226, kValueEdit = 1003, kMinimumEdit = 1273, kMaximumEdit = 1274;
constexpr int kUnitList = 1275, kIntegerBox = 1052;
constexpr UINT kFrequencyCaption = 477;

enum class Mode { Plain, Time, Frequency };

// The units a mode's list offers, in list order.
struct UnitList {
    int first, count;
    UINT firstText;
};
// Unit codes and string ids both run on from their first, so list index i is unit first + i with
// text firstText + i. The time list takes strings 464 to 470, the frequency list 474 to 476.
constexpr UnitList kTimeUnits{kUnitMs, 7, 464};
constexpr UnitList kFrequencyUnits{kUnitHz, 3, 474};

class FxParamDialog : public CDialog {
public:
    FxParamDialog(Mode mode, CDSPEffect& effect, int param)
        : CDialog(mode == Mode::Plain ? kPlainDialog : kUnitDialog, g_hMainWnd), m_mode(mode)
    {
        // The names array can be shorter than the parameter number; the name then stays empty.
        m_name = param < effect.m_longNames.GetSize() ? effect.m_longNames[param] : CString();
        m_value = effect.m_values[param];
        m_minimum = effect.m_minimums[param];
        m_maximum = effect.m_maximums[param];
        m_unit = m_openingUnit = effect.m_units[param];
        m_kind = effect.m_kinds[param];
    }

    void WriteBack(CDSPEffect& effect, int param) const
    {
        effect.m_values[param] = m_value;
        effect.m_minimums[param] = m_minimum;
        effect.m_maximums[param] = m_maximum;
        if (m_mode != Mode::Plain) {
            effect.m_units[param] = m_unit;
            effect.m_kinds[param] = m_kind;
        }
        effect.ClampRanges();
    }

protected:
    BOOL OnInitDialog() override
    {
        // Time and frequency share template 171, so only the frequency mode replaces the caption.
        if (m_mode == Mode::Frequency) ::SetWindowTextA(m_hWnd, LoadResString(kFrequencyCaption));
        SetDlgItemText(kNameText, m_name);
        ShowNumber(kValueEdit, m_value);
        ShowNumber(kMinimumEdit, m_minimum);
        ShowNumber(kMaximumEdit, m_maximum);
        if (m_mode != Mode::Plain) FillUnits();
        CenterWindowOnScreen(m_hWnd);
        ::SetFocus(GetDlgItem(kValueEdit));
        // FALSE tells Windows that the focus is already set; TRUE would move it to the first
        // control.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (LOWORD(wParam) != kUnitList || HIWORD(wParam) != CBN_SELCHANGE) return FALSE;
        const int chosen = Units().first + static_cast<int>(::SendMessageA(GetDlgItem(kUnitList), CB_GETCURSEL, 0, 0));
        ChooseUnit(chosen);
        return TRUE;
    }

    void OnOK() override
    {
        ReadNumber(kValueEdit, m_value);
        ReadNumber(kMinimumEdit, m_minimum);
        ReadNumber(kMaximumEdit, m_maximum);
        if (m_mode != Mode::Plain) {
            // Only integer and real kinds follow the check box; for other kinds the box is
            // disabled and the kind is kept.
            if (m_kind == kKindInteger || m_kind == kKindReal)
                m_kind = IsDlgButtonChecked(kIntegerBox) ? kKindInteger : kKindReal;
            m_unit = m_pendingUnit;
            // A note is a whole number, whatever the box says.
            if (m_unit == kUnitNote) m_kind = kKindInteger;
        }
        EndDialog(IDOK);
    }

    void OnCancel() override { EndDialog(0); }

private:
    const UnitList& Units() const { return m_mode == Mode::Time ? kTimeUnits : kFrequencyUnits; }

    void ShowNumber(int id, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%lf", value);
        SetDlgItemText(id, text);
    }

    // An empty or non-numeric field leaves the old number, and text after a number is ignored: "12
    // ms" reads as 12.
    void ReadNumber(int id, double& value) const
    {
        char text[64] = {};
        ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
        double read = 0.0;
        // "nan", "inf" and numbers too big for a double read as numbers but
        // are none a fader or an effect can hold: they leave the old number.
        if (std::sscanf(text, "%lf", &read) == 1 && std::isfinite(read)) value = read;
    }

    void FillUnits()
    {
        const UnitList& units = Units();
        const HWND list = GetDlgItem(kUnitList);
        for (int i = 0; i < units.count; ++i)
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadResString(units.firstText + i).GetString()));
        // Without a new choice OK writes the opening unit back, even one that the list does not
        // offer and that leaves the list disabled.
        m_pendingUnit = m_unit;
        if (m_unit >= units.first && m_unit < units.first + units.count)
            ::SendMessageA(list, CB_SETCURSEL, m_unit - units.first, 0);
        else
            ::EnableWindow(list, FALSE);
        ::EnableWindow(GetDlgItem(kIntegerBox), m_kind == kKindInteger || m_kind == kKindReal);
        CheckDlgButton(kIntegerBox, m_kind == kKindInteger ? BST_CHECKED : BST_UNCHECKED);
    }

    void ChooseUnit(int unit)
    {
        double minimum = 0.0, maximum = 0.0;
        CDSPEffect::GetDefaultRange(unit, minimum, maximum);
        ShowNumber(kMinimumEdit, minimum);
        ShowNumber(kMaximumEdit, maximum);
        m_pendingUnit = static_cast<short>(unit);
        if (m_mode != Mode::Frequency || unit == m_openingUnit) return;
        // Conversion starts from the opening value and unit, not from the field, so several
        // choices in a row add no rounding: 440 Hz shows as 0.44 in kHz, and a note chosen next is
        // again worked out from 440.
        ShowNumber(kValueEdit, Converted(m_value, m_openingUnit, unit));
        if (unit == kUnitNote) CheckDlgButton(kIntegerBox, BST_CHECKED);
    }

    static double Converted(double value, int from, int to)
    {
        // Every conversion passes through hertz: 1.5 kHz becomes 1500 first. A note is cut to a
        // whole number, and one that is not finite or reaches a million counts as note 0, since
        // casting a double outside the range of int is undefined.
        const double hertz = from == kUnitKHz ? value * 1000.0
                             : from == kUnitNote
                                 ? fxvalues::NoteToHertz(std::isfinite(value) && std::fabs(value) < 1e6 ? static_cast<int>(value) : 0)
                                 : value;
        if (to == kUnitKHz) return hertz / 1000.0;
        if (to == kUnitNote) return fxvalues::HertzToNote(hertz);
        return hertz;
    }

    Mode m_mode;
    CString m_name;
    double m_value = 0.0, m_minimum = 0.0, m_maximum = 0.0;
    // m_openingUnit keeps its value from the constructor on; m_pendingUnit becomes m_unit only in
    // OnOK.
    short m_unit = 0, m_openingUnit = 0, m_pendingUnit = 0, m_kind = 0;
};

INT_PTR RunDialog(Mode mode, CDSPEffect* effect, int param)
{
    // param indexes the effect's arrays, so it has to lie in 0 to kEffectParams - 1.
    if (!effect || param < 0 || param >= kEffectParams) return 0;
    FxParamDialog dialog(mode, *effect, param);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) dialog.WriteBack(*effect, param);
    else
        effect->ClampRanges();
    return result;
}

}  // namespace

INT_PTR EditFxParam(CDSPEffect* effect, int param) { return RunDialog(Mode::Plain, effect, param); }
INT_PTR EditFxTimeParam(CDSPEffect* effect, int param) { return RunDialog(Mode::Time, effect, param); }
INT_PTR EditFxFrequencyParam(CDSPEffect* effect, int param) { return RunDialog(Mode::Frequency, effect, param); }

INT_PTR EditFxParamByUnit(CDSPEffect* effect, int param)
{
    if (!effect) return 0;
    if (effect->IsTimeParam(param)) return EditFxTimeParam(effect, param);
    if (effect->IsFrequencyParam(param)) return EditFxFrequencyParam(effect, param);
    return EditFxParam(effect, param);
}
