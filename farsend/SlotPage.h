#pragma once
// The personal-page wizard's slot page: the slots of the user's page with
// what each holds, the usage against the storage limit, and the clearing
// of a slot on the service. The service is asked once per wizard run.
#include "farsend/SlotList.h"
#include "mfc/Dialog.h"
#include "mfc/String.h"

enum {
    kSlotHeaderId = 1095,
    kSlotListId = 1094,
    kClearSlotId = 1001,
    kSlotUsageId = 1096,
    kSlotCountLineId = 1098,
    kSlotTipId = 1097,
};

class CSlotPage : public CDialog {
public:
    explicit CSlotPage(CWnd* parent = nullptr);
    ~CSlotPage() override;

    void SetEmail(const CString& email) { m_email = email; }
    void SetPassword(const CString& password) { m_password = password; }

    // The selected slot (0-based) when it is one of the user's, else -1.
    int GetSelectedSlot() const;
    const SlotRecord& GetSlot(int index) const { return m_slots[(size_t)index]; }
    int GetSlotCount() const { return m_slotCount; }
    double GetLimit() const { return m_limit; }
    // The wizard's Next on this page: 1 when the upload may start into the
    // chosen slot (a filled one is cleared once the user agreed).
    int PrepareChosenSlot();
    // Clears the slot on the service and has the page generated again; the
    // record becomes empty only when both succeeded.
    bool ClearSlot(int index);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}

private:
    void LoadFromService();
    void ShowUsage();
    void UpdateClearButton();
    void OnClearSlot();
    bool SelectedSlotOccupied() const;

    COLORREF m_headerColour;
    HBRUSH m_headerBrush;
    bool m_loaded = false;
    SlotTable m_slots;
    CString m_email;
    CString m_password;
    double m_limit = 1.5;
    int m_slotCount = 1;
};
