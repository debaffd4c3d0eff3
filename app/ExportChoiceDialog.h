#pragma once
// The Export Mix dialog: to a file, or upload to the radio service.
#include "mfc/Dialog.h"

constexpr UINT kExportChoiceDialog = 729;
constexpr int kExportToFileRadio = 1464;
constexpr int kExportUploadRadio = 1465;
constexpr int kIncludeOverdubCheck = 1565;

class CExportChoiceDialog : public CDialog {
public:
    explicit CExportChoiceDialog(int choice);
    // 0 to a file, 1 upload.
    int GetChoice() const { return m_choice; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_choice;
    int m_includeOverdub = 0;  // the template keeps its box disabled
};
