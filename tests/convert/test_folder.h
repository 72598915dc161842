// A private folder per test, removed with everything in it at the end.
#pragma once

#include <set>
#include <string>

namespace vellumark::testing {

// Creates a fresh folder under the system's temporary folder; removes it on destruction.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Names of the entries in the folder, hidden ones included.
  std::set<std::string> Names() const;

 private:
  std::string path_;
};

// Names of the entries in `folder`, hidden ones included.
std::set<std::string> FolderNames(const std::string& folder);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace vellumark::testing
