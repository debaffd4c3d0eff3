// The pattern family's file class.
#include "model/MidiFile.h"

IMPLEMENT_SERIAL(CMidiFile, CFile, 1)

CMidiFile::CMidiFile() = default;

CMidiFile::~CMidiFile()
{
    if (m_open == 1 && IsOpen())
        Abort();
}
