// Any file a person points the program at, through the one look every reader takes first: the
// open test, the kind of content, the image library's format by the bytes (and by the name the
// first byte picks, so that names count too), the PNG quick check and, for icon files, the
// frame that is the picture. Whatever the bytes, the answer is consistent: a drawing is SVG, a
// refused or empty source says why, the library never gets the file's own name, and the frame
// chosen is named only when it is not the first. Pages are not counted here: that pings every
// page of a multi-page file through the library's coders, whose speed on hostile files is the
// library's own concern.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "convert/source_file.h"
#include "fuzz/fuzz_check.h"

namespace {

// Names whose extensions the library knows, each standing for a kind of source the program
// meets; the first input byte picks one.
constexpr const char* kNames[] = {"picture.png", "photo.jpg", "scan.tif", "drawing.svg",
                                  "icon.ico",    "notes.txt", "page.ps",  "plain"};

// A folder of the run's own, made once and removed at the end; each input is written to a file
// in it under the name its first byte picks.
const std::string& Folder() {
  // The name outlives every static object, for the exit handler that removes the folder.
  static char name[] = "/tmp/source_file_fuzz.XXXXXX";
  static const std::string folder = [] {
    if (mkdtemp(name) == nullptr) std::abort();
    std::atexit([] { rmdir(name); });
    return std::string(name);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  ++data;
  --size;
  const std::string path = Folder() + "/" + name;
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(descriptor >= 0);
  FUZZ_CHECK(size == 0 || write(descriptor, data, size) == static_cast<ssize_t>(size));
  close(descriptor);
  const vellumark::SourceFile source = vellumark::SourceFile::Open(path);
  unlink(path.c_str());

  FUZZ_CHECK(source.problem() == vellumark::SourceProblem::kNone);
  FUZZ_CHECK(source.pages() == 1);
  switch (source.kind()) {
    case vellumark::SourceKind::kDrawing:
      FUZZ_CHECK(source.format() == "SVG");
      break;
    case vellumark::SourceKind::kPicture:
      FUZZ_CHECK(source.detail().empty());
      break;
    default:
      FUZZ_CHECK(!source.detail().empty());
      break;
  }
  if (size == 0) FUZZ_CHECK(source.kind() == vellumark::SourceKind::kNoPicture);
  const std::string library_name = source.LibraryName();
  FUZZ_CHECK(library_name.find("/proc/self/fd/") != std::string::npos);
  FUZZ_CHECK(library_name.find(Folder()) == std::string::npos);
  FUZZ_CHECK((library_name.back() == ']') == (source.picture_frame() != 0));
  return 0;
}
