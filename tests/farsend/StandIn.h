#pragma once
// The Windows tests' side of the stand-in web service
// (tools/standin-service.py), which the test fixture starts in the folder
// named by VELMARO_STANDIN_DIR: its hosts, its per-path faults, its files
// to download and its request log.
#include <string>
#include <vector>

class StandIn {
public:
    // Reads the hosts and points the wizard's host settings at them.
    StandIn();
    bool Ready() const { return !m_upload.empty(); }

    const std::string& UploadHost() const { return m_upload; }
    const std::string& DownloadHost() const { return m_download; }
    const std::string& WebSiteHost() const { return m_webSite; }

    // The faults as JSON text ("{}" for none); see the service's header.
    void SetFaults(const std::string& json) const;
    // A file the download host serves at "/" + name.
    void PutFile(const std::string& name, const std::string& bytes) const;

    // Requests logged so far; the newest one's number is the count.
    int RequestCount() const;
    std::string RequestLine(int n) const;  // "METHOD target HTTP/1.1"
    // The pages of the requests from number first on ("isuser", "upRadio", ...).
    std::vector<std::string> RequestPages(int first) const;
    // The number of the first request for that page from number first on, or 0.
    int RequestNumber(int first, const std::string& page) const;
    std::string Head(int n) const;         // raw request line and headers
    std::string Body(int n) const;
    std::vector<std::string> Fields(int n) const;
    // The value of a header of request n (first match, any case), or "".
    std::string Header(int n, const std::string& name) const;

private:
    std::string Path(const std::string& name) const;
    std::string m_dir, m_upload, m_download, m_webSite;
};
