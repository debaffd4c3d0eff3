// A stand-in for the My-Harbrel wizard until it is built: the bare wizard
// frame with the wizard's name in its banner and no pages, so Next (End) or
// Cancel ends it.
#include "farsend/FarsendResources.h"
#include "farsend/WizardFrame.h"
#include "farsend/Wizards.h"

namespace {

class CWizardStandIn : public CWizardFrame {
public:
    CWizardStandIn(CWnd* host, const char* name) : CWizardFrame(IDD_WIZARD_FRAME, host), m_name(name) {}
    void OnExportCompleted(int) override {}

protected:
    BOOL OnInitDialog() override {
        CWizardFrame::OnInitDialog();
        m_banner.SetWindowText(m_name);
        return TRUE;
    }

private:
    const char* m_name;
};

}  // namespace

void RunHarbrelWizard(CWnd* host) { CWizardStandIn(host, "My-Harbrel").DoModal(); }
