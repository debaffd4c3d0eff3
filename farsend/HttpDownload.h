#pragma once
// A file fetched from a host into a local file on a worker thread, with the
// progress dialog showing the bytes received. A URL ending in "pkw" is a
// packed container, unpacked into the local file on arrival.
//
// The download counts as finished only when the reply's status is 200 and
// every byte it announced reached the local file (and a container
// unpacked). Any other end (an error page, a short body, a file that cannot
// be written, cancel) removes the local file.
#include "farsend/HttpTransfer.h"

inline constexpr char kDownloadAgent[] = "Upload Your Mix";

class CHttpDownload : public CHttpTransfer {
public:
    ~CHttpDownload() override;
    void Execute();

protected:
    void Run() override;

private:
    void Receive(class CInternetFile& remote);
    void UnpackOnArrival();
};
