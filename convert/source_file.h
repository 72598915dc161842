// A picture source looked at once, before anything decodes it: the file opened (the open test),
// what it holds (a picture, an SVG drawing, no picture at all, or something refused), how many
// pages it has and which of them is the picture. Every later read goes through the descriptor
// opened here, under the reader chosen here: a file swapped between two looks cannot be judged
// by one and read by another, no part of the file's name is taken for an instruction to the
// image library ("@list.png", "photo.png[2]", "xc:white.png"), and no drawing language reaches
// the library's own interpreters, whatever the file is called.
//
// Start at SourceFile::Open; the picture is read from it by source_picture.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/readable_file.h"

namespace vellumark {

// Why a source failed the open test: kNone, kMissing, kUnreadable, kIsFolder or kNotRegular.
using SourceProblem = platform::files::FileProblem;

// What a source holds, by its content.
enum class SourceKind {
  kPicture,      // a picture format the image library decodes
  kDrawing,      // an SVG document (plain or compressed): drawn by librsvg
  kNoPicture,    // nothing to picture: an empty file, a colour profile or other metadata
  kNotAPicture,  // something else altogether: text, an XML document that is no drawing
  kRefused,      // PostScript, PDF, or a language the library would interpret: never read
  kDamaged,      // a picture damaged so that reading it would only cost time before failing
};

// Whether the pages of a source are counted (which reads the headers of every page of a long
// scan), for telling a person only the first was taken.
enum class PageCount { kCounted, kNotNeeded };

class SourceFile {
 public:
  // Runs the open test on `path` and, when it passes, finds what the file holds from its first
  // bytes and, for formats with several pages or frames, their headers. Library errors met while
  // counting pages are not thrown: the count is then 1.
  static SourceFile Open(const std::string& path, PageCount count = PageCount::kNotNeeded);

  const std::string& path() const { return path_; }

  SourceProblem problem() const { return problem_; }
  // The system's words for an open that failed ("Permission denied"), else "".
  const std::string& problem_detail() const { return problem_detail_; }

  SourceKind kind() const { return kind_; }
  // The image library's name for the format ("PNG", "JPEG"), "SVG" for a drawing, "" when
  // neither the content nor the name says.
  const std::string& format() const { return format_; }
  // For kNoPicture, kNotAPicture, kRefused and kDamaged: why, in words for people.
  const std::string& detail() const { return detail_; }

  int descriptor() const { return file_.descriptor(); }
  std::uint64_t size() const { return file_.size(); }

  // Pages or frames in the file (1 for most pictures, and when not counted) and the one that is
  // the picture: the first, except in icon files, which hold one picture at several sizes:
  // there the largest.
  std::size_t pages() const { return pages_; }
  std::size_t picture_frame() const { return picture_frame_; }

  // The name under which the image library reads this source: the chosen format, the opened
  // descriptor and the picture's frame when it is not the first ("PNG:/proc/self/fd/7",
  // "ICO:/proc/self/fd/7[2]"), never the file's own name.
  std::string LibraryName() const;

 private:
  void Identify();
  void SurveyPages(PageCount count);

  std::string path_;
  platform::files::OpenedFile file_;
  SourceProblem problem_ = SourceProblem::kNone;
  std::string problem_detail_;
  SourceKind kind_ = SourceKind::kPicture;
  std::string format_;
  std::string module_;  // the library's module behind format_
  std::string detail_;
  std::size_t pages_ = 1;
  std::size_t picture_frame_ = 0;
};

}  // namespace vellumark
