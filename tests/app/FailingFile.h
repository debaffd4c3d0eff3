#pragma once
// A file whose writes fail with a chosen cause once a number of bytes went
// through, installed as the file every store writes through; and the text of
// a file on disk, to show what a store left there.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/StoreBeside.h"
#include "mfc/Exceptions.h"

class FailingFile : public CFile {
public:
    FailingFile(int cause, UINT allowedBytes) : m_cause(cause), m_allowed(allowedBytes) {}
    void Write(const void* data, UINT count) override
    {
        if (count > m_allowed) throw new CFileException(m_cause);
        m_allowed -= count;
        CFile::Write(data, count);
    }

private:
    int m_cause;
    UINT m_allowed;
};

// Every store fails with cause after allowedBytes until the guard ends.
class FailingStores {
public:
    explicit FailingStores(int cause, UINT allowedBytes = 0)
    {
        SetStoreFileFactory([=] { return std::make_unique<FailingFile>(cause, allowedBytes); });
    }
    ~FailingStores() { SetStoreFileFactory({}); }
    FailingStores(const FailingStores&) = delete;
    FailingStores& operator=(const FailingStores&) = delete;
};

inline std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
