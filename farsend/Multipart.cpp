/*
 * Builds multipart post bodies as strings, either whole or as a head and a tail between which a
 * file's bytes are streamed. Both routes share MultipartFieldsText and MultipartClosingLine, so
 * the fields look the same in each.
 */
#include "farsend/Multipart.h"

namespace {

std::string Delimiter() { return std::string("--") + kMultipartBoundary + "\r\n"; }

}  // namespace

std::string MultipartContentType() { return std::string("multipart/form-data; boundary=") + kMultipartBoundary; }

std::string MultipartFieldsText(const std::vector<FormField>& fields) {
    std::string body = kMultipartPreamble;
    for (const FormField& f : fields) {
        body += Delimiter();
        // The double CR LF ends the part's header lines; what follows, up to the next delimiter,
        // is the value.
        body += "Content-Disposition: form-data; name=\"" + f.name.str() + "\"\r\n\r\n";
        body += f.value.str() + "\r\n";
    }
    return body;
}

std::string MultipartClosingLine() { return std::string("--") + kMultipartBoundary + "--\r\n"; }

std::string MultipartFileHead(const CString& fileFieldName) {
    return Delimiter() + "Content-Disposition: form-data; name=\"" + fileFieldName.str() + "\"; filename=\"" +
           kUploadFileName + "\"\r\nContent-Type: audio/mpeg\r\n\r\n";
}

std::string FormPostBody(const std::vector<FormField>& fields) {
    return MultipartFieldsText(fields) + MultipartClosingLine();
}

std::string StreamPostHead(const std::vector<FormField>& fields, bool withFile, const CString& fileFieldName) {
    std::string head = MultipartFieldsText(fields);
    if (withFile) head += MultipartFileHead(fileFieldName);
    return head;
}

// The leading CR LF ends the file's bytes, because a delimiter must start on its own line.
std::string StreamPostTail() { return "\r\n" + MultipartClosingLine(); }
