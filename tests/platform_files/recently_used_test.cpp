// The desktop's recently used list: our use of a file is added or counted again, everyone else's
// entries come through unchanged (as GLib, the reader GTK uses, reads them back), a list we cannot
// understand is never touched, and the file is replaced whole with its mode kept.
#include "platform/files/recently_used.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/special_files.h"

namespace {

namespace fs = std::filesystem;
using platform::files::MergeRecentUse;
using platform::files::RecentOutcome;
using platform::files::RecentUse;
using platform::files::RecordRecentUse;

const RecentUse kOurUse{"file:///home/ann/sea%20view.png", "image/png", "vellumark", "vellumark"};

// Someone else's entry, as GTK writes one.
constexpr char kForeignList[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/ann/report.pdf" added="2024-01-02T03:04:05.123456Z" modified="2024-02-03T04:05:06.654321Z" visited="2024-03-04T05:06:07.000001Z">
    <title>Quarterly report</title>
    <desc>For the meeting</desc>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/pdf"/>
        <bookmark:groups>
          <bookmark:group>Office</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="Document Viewer" exec="&apos;evince %u&apos;" modified="2024-02-03T04:05:06.654321Z" count="3"/>
        </bookmark:applications>
        <bookmark:private/>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

struct BookmarkListDeleter {
  void operator()(GBookmarkFile* list) const { g_bookmark_file_free(list); }
};
using BookmarkList = std::unique_ptr<GBookmarkFile, BookmarkListDeleter>;

BookmarkList Parse(const std::string& text) {
  BookmarkList list(g_bookmark_file_new());
  GError* error = nullptr;
  const bool parsed = g_bookmark_file_load_from_data(list.get(), text.data(), text.size(), &error);
  EXPECT_TRUE(parsed) << (error ? error->message : "") << "\n" << text;
  g_clear_error(&error);
  return list;
}

std::string Take(gchar* text) {
  std::string out = text ? text : "(none)";
  g_free(text);
  return out;
}

// Everything a bookmark holds, as one text to compare.
std::string Describe(GBookmarkFile* list, const char* uri) {
  std::ostringstream out;
  out << "title=" << Take(g_bookmark_file_get_title(list, uri, nullptr))
      << " desc=" << Take(g_bookmark_file_get_description(list, uri, nullptr))
      << " mime=" << Take(g_bookmark_file_get_mime_type(list, uri, nullptr))
      << " private=" << g_bookmark_file_get_is_private(list, uri, nullptr);
  for (auto [name, get] : {std::pair{"added", &g_bookmark_file_get_added_date_time},
                           std::pair{"modified", &g_bookmark_file_get_modified_date_time},
                           std::pair{"visited", &g_bookmark_file_get_visited_date_time}}) {
    GDateTime* time = get(list, uri, nullptr);
    out << " " << name << "=" << (time ? Take(g_date_time_format_iso8601(time)) : "(none)");
  }
  gsize count = 0;
  gchar** groups = g_bookmark_file_get_groups(list, uri, &count, nullptr);
  for (gsize i = 0; i < count; ++i) out << " group=" << groups[i];
  g_strfreev(groups);
  gchar** apps = g_bookmark_file_get_applications(list, uri, &count, nullptr);
  for (gsize i = 0; i < count; ++i) {
    char* exec = nullptr;
    unsigned int uses = 0;
    GDateTime* stamp = nullptr;
    g_bookmark_file_get_application_info(list, uri, apps[i], &exec, &uses, &stamp, nullptr);
    out << " app=" << apps[i] << " exec=" << Take(exec) << " count=" << uses
        << " stamp=" << Take(g_date_time_format_iso8601(stamp));
  }
  g_strfreev(apps);
  return out.str();
}

unsigned int OurCount(GBookmarkFile* list) {
  unsigned int count = 0;
  g_bookmark_file_get_application_info(list, kOurUse.uri.c_str(), "vellumark", nullptr, &count,
                                       nullptr, nullptr);
  return count;
}

TEST(RecentlyUsedTest, OurUseIsAddedAndCountedAndOthersAreKept) {
  const std::optional<std::string> first = MergeRecentUse(kForeignList, kOurUse);
  ASSERT_TRUE(first);
  const BookmarkList before = Parse(kForeignList);
  const BookmarkList after = Parse(*first);
  EXPECT_EQ(Describe(after.get(), "file:///home/ann/report.pdf"),
            Describe(before.get(), "file:///home/ann/report.pdf"));
  EXPECT_EQ(g_bookmark_file_get_size(after.get()), 2);

  const char* ours = kOurUse.uri.c_str();
  EXPECT_EQ(Take(g_bookmark_file_get_mime_type(after.get(), ours, nullptr)), "image/png");
  EXPECT_EQ(OurCount(after.get()), 1u);
  char* exec = nullptr;
  g_bookmark_file_get_application_info(after.get(), ours, "vellumark", &exec, nullptr, nullptr, nullptr);
  EXPECT_EQ(Take(exec), "vellumark");
  GDateTime* added = g_bookmark_file_get_added_date_time(after.get(), ours, nullptr);
  GDateTime* visited = g_bookmark_file_get_visited_date_time(after.get(), ours, nullptr);
  ASSERT_TRUE(added && visited);
  GDateTime* now = g_date_time_new_now_utc();
  EXPECT_LT(g_date_time_difference(now, visited), G_TIME_SPAN_MINUTE);
  g_date_time_unref(now);
  // The times are written in UTC, the way the format asks.
  EXPECT_NE(first->find("Z\""), std::string::npos);
  EXPECT_NE(first->find("<mime:mime-type type=\"image/png\"/>"), std::string::npos);

  // A second use counts again; when it was first added stays.
  const std::string added_text = Take(g_date_time_format_iso8601(added));
  const std::optional<std::string> second = MergeRecentUse(*first, kOurUse);
  ASSERT_TRUE(second);
  const BookmarkList again = Parse(*second);
  EXPECT_EQ(OurCount(again.get()), 2u);
  EXPECT_EQ(g_bookmark_file_get_size(again.get()), 2);
  EXPECT_EQ(Take(g_date_time_format_iso8601(
                g_bookmark_file_get_added_date_time(again.get(), ours, nullptr))),
            added_text);
}

TEST(RecentlyUsedTest, NoListYetStartsOne) {
  for (const char* nothing : {"", " \n\t\n"}) {
    const std::optional<std::string> text = MergeRecentUse(nothing, kOurUse);
    ASSERT_TRUE(text);
    const BookmarkList list = Parse(*text);
    EXPECT_EQ(g_bookmark_file_get_size(list.get()), 1);
    EXPECT_EQ(OurCount(list.get()), 1u);
  }
}

TEST(RecentlyUsedTest, AListThatDoesNotParseGivesNothing) {
  const std::string unknown_metadata =
      std::string(kForeignList)
          .replace(std::string(kForeignList).find("    </info>"), 0,
                   "      <metadata owner=\"http://example.org\"><x:y xmlns:x=\"urn:x\"/></metadata>\n");
  for (const std::string& text : {std::string("not xml at all"),
                                  std::string(kForeignList).substr(0, 400),
                                  std::string("<xbel version=\"1.0\"><bookmark></xbel>"),
                                  unknown_metadata}) {
    EXPECT_EQ(MergeRecentUse(text, kOurUse), std::nullopt) << text;
  }
}

class RecentlyUsedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/recently-used-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat s {};
    stat(path.c_str(), &s);
    return s.st_mode & 07777;
  }

  std::string folder_;
};

TEST_F(RecentlyUsedFileTest, ANewListAndItsFoldersArePrivateAnExistingListKeepsItsMode) {
  const std::string fresh = folder_ + "/data/deeper/recently-used.xbel";
  EXPECT_EQ(RecordRecentUse(fresh, kOurUse), RecentOutcome::kRecorded);
  EXPECT_EQ(ModeOf(fresh), 0600u);
  EXPECT_EQ(ModeOf(folder_ + "/data/deeper"), 0700u);
  EXPECT_EQ(OurCount(Parse(Read(fresh)).get()), 1u);

  const std::string shared = folder_ + "/recently-used.xbel";
  std::ofstream(shared) << kForeignList;
  ASSERT_EQ(chmod(shared.c_str(), 0640), 0);
  EXPECT_EQ(RecordRecentUse(shared, kOurUse), RecentOutcome::kRecorded);
  EXPECT_EQ(ModeOf(shared), 0640u);
  EXPECT_EQ(g_bookmark_file_get_size(Parse(Read(shared)).get()), 2);
  // No temporary file is left beside it.
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"data", "recently-used.xbel"}));
}

TEST_F(RecentlyUsedFileTest, WhatCannotBeUnderstoodIsLeftByteForByte) {
  const std::string path = folder_ + "/recently-used.xbel";
  const std::string damaged = std::string(kForeignList).substr(0, 300);
  std::ofstream(path) << damaged;
  EXPECT_EQ(RecordRecentUse(path, kOurUse), RecentOutcome::kLeftAlone);
  EXPECT_EQ(Read(path), damaged);
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"recently-used.xbel"});

  // A folder or a FIFO in its place is not read (a FIFO would wait forever) nor replaced.
  const std::string folder = folder_ + "/folder.xbel";
  fs::create_directory(folder);
  EXPECT_EQ(RecordRecentUse(folder, kOurUse), RecentOutcome::kLeftAlone);
  const vellumark::testsupport::SpecialFiles special;
  EXPECT_EQ(RecordRecentUse(special.fifo(), kOurUse), RecentOutcome::kLeftAlone);
  struct stat s {};
  ASSERT_EQ(stat(special.fifo().c_str(), &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode));
}

TEST_F(RecentlyUsedFileTest, AFolderThatCannotBeMadeWritesNothing) {
  // A file stands where a folder on the way should be.
  const std::string blocker = folder_ + "/share";
  std::ofstream(blocker) << "x";
  EXPECT_EQ(RecordRecentUse(blocker + "/recently-used.xbel", kOurUse), RecentOutcome::kNotWritten);
  EXPECT_EQ(Read(blocker), "x");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"share"});
}

TEST(RecentlyUsedPathTest, DataHomeWhenAbsoluteElseUnderHome) {
  const char* saved = getenv("XDG_DATA_HOME");
  const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(platform::files::RecentlyUsedPath("/home/ann"), "/srv/data/recently-used.xbel");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored, as the rules say
  EXPECT_EQ(platform::files::RecentlyUsedPath("/home/ann"),
            "/home/ann/.local/share/recently-used.xbel");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(platform::files::RecentlyUsedPath("/home/ann"),
            "/home/ann/.local/share/recently-used.xbel");
  EXPECT_EQ(platform::files::RecentlyUsedPath(""), "");
  if (old) setenv("XDG_DATA_HOME", old->c_str(), 1);
}

}  // namespace
