/*
 * Turns the raw command-line text into the mix or track it names: the parser unquotes, cuts and
 * lengthens the path, then hands it to the classifier, which searches it in upper case.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kMaxPath = 259;

bool ContainsUpper(const std::string& text, const char* part)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    return upper.find(part) != std::string::npos;
}

}  // namespace

CommandLineDocuments ClassifyDocumentPath(const std::string& path)
{
    CommandLineDocuments docs;
    if (ContainsUpper(path, ".MIX")) docs.mix = path;
    if (ContainsUpper(path, ".TRK")) docs.track = path;
    return docs;
}

CommandLineDocuments ParseCommandLineText(const char* line, LongPathFn longPath)
{
    const std::string text = line ? line : "";
    if (text.empty()) return {};
    std::string path = text.size() > 2 ? text.substr(1, text.size() - 2) : std::string();
    if (path.size() > kMaxPath) path.resize(kMaxPath);
    if (longPath) path = longPath(path);
    // The long form can grow past the limit again, so the path is cut a second time.
    if (path.size() > kMaxPath) path.resize(kMaxPath);
    return ClassifyDocumentPath(path);
}
