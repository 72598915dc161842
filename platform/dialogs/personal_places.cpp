#include "platform/dialogs/personal_places.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/dialogs/typed_path.h"
#include "platform/files/gtk_bookmarks.h"
#include "platform/files/readable_file.h"
#include "platform/files/user_dirs.h"

namespace platform::dialogs {
namespace {

// Both files are a few lines; anything much larger is not one of them.
constexpr std::size_t kLargestSettingsFile = 1u << 20;

// The well-known folders offered, in this order.
constexpr const char* kUserDirKeys[] = {"DESKTOP", "PICTURES", "DOCUMENTS", "DOWNLOAD"};

std::string ConfigFolder(const std::string& home) {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  return home.empty() ? std::string() : home + "/.config";
}

// The text of a settings file; empty when it is missing or not a readable regular file (a FIFO
// put there must not hang the dialog).
std::string ReadSettingsFile(const std::string& path) {
  files::OpenedFile file;
  if (!files::OpenReadableFile(path.c_str(), file).ok()) return {};
  return files::ReadFileStart(file.descriptor(), kLargestSettingsFile).value_or(std::string());
}

bool IsFolder(const std::string& path) {
  return files::KindOfFile(path.c_str()) == files::FileKind::kFolder;
}

}  // namespace

std::vector<Place> PersonalPlaces(const std::string& home) {
  const std::string config = ConfigFolder(home);
  if (config.empty()) return {};
  std::vector<Place> places;
  auto add = [&places](std::string path, std::string label) {
    path = NormalizePath(path);
    const bool known = std::any_of(places.begin(), places.end(),
                                   [&](const Place& place) { return place.path == path; });
    if (!known && IsFolder(path)) places.push_back({std::move(path), std::move(label)});
  };
  const std::vector<files::UserDir> dirs =
      files::ParseUserDirs(ReadSettingsFile(config + "/user-dirs.dirs"), home);
  for (const char* key : kUserDirKeys) {
    const std::string path = files::UserDirPath(dirs, key);
    if (!path.empty()) add(path, std::string(LastSegment(path)));
  }
  for (files::GtkBookmark& bookmark :
       files::ParseGtkBookmarks(ReadSettingsFile(config + "/gtk-3.0/bookmarks"))) {
    add(std::move(bookmark.path), std::move(bookmark.label));
  }
  return places;
}

}  // namespace platform::dialogs
