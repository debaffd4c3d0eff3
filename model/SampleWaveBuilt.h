#pragma once
// The sample the track builder cuts from a sound file: a CSample that keeps
// the import log of its loads. It has no runtime class of its own, so
// archives store it as a plain CSample.
#include "mfc/String.h"
#include "model/Sample.h"

class CWaveSample : public CSample {
public:
    CWaveSample() = default;
    void AppendToLog(const char* text) override { m_importLog += text; }
    const CString& GetImportLog() const { return m_importLog; }

private:
    CString m_importLog;
};
