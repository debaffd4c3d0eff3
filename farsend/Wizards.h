#pragma once
// The two wizards the host dialog runs at the end of the start-up: the
// Korvel Radio wizard and the My-Harbrel wizard, each modal with the host
// as parent.
class CWnd;

void RunRadioWizard(CWnd* host);
void RunHarbrelWizard(CWnd* host);
