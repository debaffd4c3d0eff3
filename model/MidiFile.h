#pragma once
// File class of the pattern family. The studio keeps its runtime class but
// never opens one; closing an attached file is all it does.
#include "mfc/File.h"
#include "mfc/String.h"

class CMidiFile : public CFile {
    DECLARE_SERIAL(CMidiFile)
public:
    CMidiFile();
    ~CMidiFile() override;

private:
    WORD m_open = 0;
    CString m_name;
    CFile m_textFile;
    int m_counter = 0;
    CString m_secondName;
    CString m_trackNames[16];
    CString m_thirdName;
    float m_tempo = 120.0f;
};
