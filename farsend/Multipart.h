#pragma once
// The multipart/form-data bodies of the service's posts, byte for byte.
#include "mfc/String.h"

#include <string>
#include <vector>

// 27 hyphens and the digits: the fixed boundary of every post.
inline constexpr char kMultipartBoundary[] = "---------------------------302262588112341";
// Stands at the start of every body, before the first delimiter (multipart
// readers skip it).
inline constexpr char kMultipartPreamble[] = "Connection: Keep-Alive\r\n\r\n";
// The name every uploaded file is given, whatever it is.
inline constexpr char kUploadFileName[] = "korvel.mp3";

struct FormField {
    CString name;
    CString value;
};

// The value of the Content-type header (without the header's name).
std::string MultipartContentType();

// Preamble and one part per field.
std::string MultipartFieldsText(const std::vector<FormField>& fields);
// The closing line.
std::string MultipartClosingLine();
// Header lines of the file part; the file's bytes follow them.
std::string MultipartFileHead(const CString& fileFieldName);

// A form post's whole body: fields, then the closing line.
std::string FormPostBody(const std::vector<FormField>& fields);
// A streamed post's head (fields and, when there is a file, its part's
// header lines) and its tail (CR LF and the closing line).
std::string StreamPostHead(const std::vector<FormField>& fields, bool withFile, const CString& fileFieldName);
std::string StreamPostTail();
