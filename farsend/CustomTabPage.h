#pragma once
// One of the personal-page wizard's three custom-tab pages. The user picks
// what the tab shows from the kinds the service offers (or names a tab of
// their own) and fills it with free text, or, for the list kinds "Links"
// and "Gigs", with up to five two-column items. While the page's Add or
// Delete button is armed, the wizard's Enter goes to that button through
// the frame's hidden pass-through button.
#include "farsend/TabData.h"
#include "mfc/Dialog.h"
#include "mfc/String.h"
#include "mfc/WndControls.h"

#include <vector>

enum {
    kTabNameId = 1058,
    kTabListMarkId = 1081,
    kTabFirstLabelId = 1055,
    kTabHttpId = 1092,
    kTabFirstFieldId = 1054,
    kTabDateId = 1079,
    kTabTimeId = 1080,
    kTabSecondLabelId = 1056,
    kTabSecondFieldId = 1057,
    kTabItemsId = 1063,
    kTabAddId = 1059,
    kTabDeleteId = 1060,
    kTabUpId = 1001,
    kTabDownId = 1002,
    kTabHintId = 1018,
    kTabTextId = 1061,
};

constexpr int kMaxHandAddedItems = 5;

class CCustomTabPage : public CDialog {
public:
    explicit CCustomTabPage(CWnd* parent = nullptr);

    void SetTabIndex(int index) { m_tabIndex = index; }
    // Picks the kind named so (any case); an unknown name becomes a text
    // tab of that name at the next initialisation.
    void SelectTab(const CString& name);
    void ClearList();
    // At index, or at the end for -1; the new row is selected.
    void InsertListItem(const CString& first, const CString& second, int index);
    void SetTabText(const CString& text);
    CString BuildTabData();
    // The armed page button's action (the wizard's Enter), if any.
    void DoDefaultAction();

    int GetItemCount() const { return (int)m_firstColumn.size(); }
    TabItem GetItem(int row) const { return {m_firstColumn[(size_t)row], m_secondColumn[(size_t)row]}; }
    const CString& GetCurrentName() const { return m_currentName; }
    int GetPendingDefault() const { return m_pendingDefault; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void LayOut();
    void LoadTabKinds();
    void SelectInitialKind();
    void OnTabKindChanged();
    bool CurrentKindHasData();
    void EmptyContents();
    void ShowFieldsForKind();
    void SetLabelsAndColumns();
    void SetColumns(UINT firstId, UINT secondId);
    void OnAdd();
    void OnDelete();
    void OnMove(int delta);
    void DeleteRow(int row);
    void UpdateButtons();
    void MakeDefault(int id);
    void OnRenameCheck();
    void FocusFirstField();
    void ResetTime();
    int SelectedRow() const;
    bool IsLinks() const { return m_currentName.CompareNoCase("links") == 0; }
    bool IsGigs() const { return m_isGigs; }

    CString m_tabNameText;
    CString m_hint;
    CString m_freeText;
    CString m_secondField;
    CString m_firstField;
    std::vector<CString> m_tabNames;
    std::vector<CString> m_tabTypes;
    std::vector<CString> m_firstColumn;
    std::vector<CString> m_secondColumn;
    int m_tabIndex = 0;
    CString m_customName;
    bool m_isList = false;
    bool m_isGigs = false;
    bool m_renamable = false;
    bool m_nameEdited = false;
    bool m_shown = false;
    bool m_deciding = false;  // the type-change question is open
    int m_pendingDefault = 0;
    CString m_currentName;
    CComboBox m_names;
};
