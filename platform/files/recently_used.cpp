#include "platform/files/recently_used.h"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/files/readable_file.h"
#include "platform/files/replace_file.h"

namespace platform::files {
namespace {

// A list larger than this is someone else's problem: reading it would stall the dialog.
constexpr std::size_t kLargestList = 32u << 20;

struct BookmarkFileDeleter {
  void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};
using BookmarkFile = std::unique_ptr<GBookmarkFile, BookmarkFileDeleter>;

struct DateTimeDeleter {
  void operator()(GDateTime* time) const { g_date_time_unref(time); }
};

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Creates `folder` and the folders above it that are missing, private to the person as the
// base directory rules ask.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::optional<std::string> MergeRecentUse(std::string_view existing, const RecentUse& use) {
  BookmarkFile list(g_bookmark_file_new());
  if (!IsBlank(existing)) {
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_data(list.get(), existing.data(), existing.size(), &error)) {
      g_clear_error(&error);
      return std::nullopt;
    }
  }
  const char* uri = use.uri.c_str();
  g_bookmark_file_set_mime_type(list.get(), uri, use.mime_type.c_str());
  // Raises the application's count (1 for a new one) and stamps the bookmark as modified now.
  g_bookmark_file_add_application(list.get(), uri, use.application.c_str(), use.exec.c_str());
  const std::unique_ptr<GDateTime, DateTimeDeleter> now(g_date_time_new_now_utc());
  g_bookmark_file_set_visited_date_time(list.get(), uri, now.get());

  gsize length = 0;
  GError* error = nullptr;
  gchar* data = g_bookmark_file_to_data(list.get(), &length, &error);
  if (!data) {
    g_clear_error(&error);
    return std::nullopt;
  }
  std::string text(data, length);
  g_free(data);
  return text;
}

std::string RecentlyUsedPath(std::string_view home) {
  if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && *data_home == '/') {
    return std::string(data_home) + "/recently-used.xbel";
  }
  if (home.empty()) return {};
  return std::string(home) + "/.local/share/recently-used.xbel";
}

RecentOutcome RecordRecentUse(const std::string& path, const RecentUse& use) {
  std::string existing;
  OpenedFile file;
  const FileCheck check = OpenReadableFile(path.c_str(), file);
  if (check.ok()) {
    if (file.size() > kLargestList) return RecentOutcome::kLeftAlone;
    std::optional<std::string> read = ReadFileStart(file.descriptor(), kLargestList + 1);
    if (!read || read->size() > kLargestList) return RecentOutcome::kLeftAlone;
    existing = std::move(*read);
  } else if (check.problem != FileProblem::kMissing) {
    return RecentOutcome::kLeftAlone;
  }
  const std::optional<std::string> merged = MergeRecentUse(existing, use);
  if (!merged) return RecentOutcome::kLeftAlone;

  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) {
    return RecentOutcome::kNotWritten;
  }
  // The list tells what the person opened: private unless they chose otherwise for it.
  return ReplaceFileContent(path, *merged, 0600) ? RecentOutcome::kRecorded
                                                 : RecentOutcome::kNotWritten;
}

}  // namespace platform::files
