// Any bytes as a user-dirs.dirs file, after four bytes choosing the home folder: every
// folder read is absolute and lexically normal with no slash at the end, each key comes once,
// and the home folder itself (xdg-user-dirs' "disabled") never appears.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "platform/files/user_dirs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vellumark::fuzz::FuzzInput input(data, size);
  const int home_kind = input.TakeInRange(0, 2);
  const std::string home = home_kind == 0 ? "" : home_kind == 1 ? "/home/ann" : "/home/ann/";
  const std::string text = input.TakeRest();
  const auto dirs = platform::files::ParseUserDirs(text, home);
  std::set<std::string> keys;
  for (const auto& dir : dirs) {
    FUZZ_CHECK(!dir.key.empty());
    FUZZ_CHECK(keys.insert(dir.key).second);
    FUZZ_CHECK(!dir.path.empty() && dir.path.front() == '/');
    FUZZ_CHECK(dir.path == "/" || dir.path.back() != '/');
    FUZZ_CHECK(dir.path == std::filesystem::path(dir.path).lexically_normal().string() ||
               dir.path + "/" == std::filesystem::path(dir.path).lexically_normal().string());
    FUZZ_CHECK(dir.path != "/home/ann" || home.empty());
    FUZZ_CHECK(platform::files::UserDirPath(dirs, dir.key) == dir.path);
  }
  return 0;
}
