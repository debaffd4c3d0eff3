#pragma once
// Where test programs find generated test data and a scratch folder, in a
// form that works natively and under Wine.
#include <string>

namespace testsupport {

// A file in the test-data folder written by tools/make-testdata.sh.
std::string TestDataPath(const std::string& name);

// A fresh empty folder for one test's files (removed and recreated).
std::string ScratchDir(const std::string& name);

// The repository's root, for reading fixtures kept in the tree.
std::string SourcePath(const std::string& relative);

}  // namespace testsupport
