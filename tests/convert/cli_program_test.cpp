// vellumark-convert as a user runs it: result lines, error texts, exit statuses, progress.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "tests/convert/run_program.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"
#include "tests/support/special_files.h"

namespace vellumark {
namespace {

using testing::FileExists;
using testing::ProgramResult;
using testing::RunProgram;
using testing::WriteWholeFile;

const std::string kProgram = VELLUMARK_BINARY_DIR "/convert/vellumark-convert";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CliProgram, BatchWithBadFilesConvertsTheRestAndExitsWithOne) {
  testing::TestFolder folder;
  const std::string good = folder / "good.png";
  const std::string other = folder / "other.jpg";
  testing::ColourfulPicture(200, 150).write(good);
  testing::ColourfulPicture(1190, 1684).write(other);
  WriteWholeFile(folder / "notes.png", "not a picture\n");
  ASSERT_EQ(mkdir((folder / "album.png").c_str(), 0755), 0);

  const ProgramResult run =
      RunProgram({kProgram, "--color", "-j", "2", good, folder / "missing.png",
                  folder / "notes.png", folder / "album.png", other});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, good + ".EPS2: 595 x 446 pixels, bounding box 0 0 504 378 points\n" +
                         other + ".EPS2: 595 x 842 pixels, bounding box 0 0 504 713 points\n");
  EXPECT_TRUE(Contains(run.err, "vellumark-convert: " + folder / "missing.png" + ": does not exist\n"));
  EXPECT_TRUE(Contains(run.err, "vellumark-convert: " + folder / "notes.png" +
                                    ": not a picture ImageMagick can read: a text file\n"));
  EXPECT_TRUE(Contains(run.err, "vellumark-convert: " + folder / "album.png" + ": is a folder\n"));
  EXPECT_FALSE(Contains(run.err, " of 5")) << "no progress line when not on a terminal";
  EXPECT_TRUE(FileExists(good + ".EPS2"));
  EXPECT_TRUE(FileExists(other + ".EPS2"));
}

TEST(CliProgram, FifosSocketsAndDevicesAreRefusedAtOnce) {
  testing::TestFolder folder;
  const std::string good = folder / "good.png";
  testing::ColourfulPicture(40, 30).write(good);
  const testsupport::SpecialFiles special;
  std::vector<std::string> argv{kProgram, "-j", "2"};
  for (const testsupport::SpecialFile& file : special.all()) argv.push_back(file.path);
  argv.push_back(good);

  testsupport::FifoReaderWatch watch(special.fifo());
  const ProgramResult run = RunProgram(argv);
  EXPECT_EQ(watch.readers_seen(), 0) << "the FIFO was opened for reading";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, good + ".EPS2: 595 x 446 pixels, bounding box 0 0 504 378 points\n");
  for (const testsupport::SpecialFile& file : special.all()) {
    EXPECT_TRUE(Contains(run.err, "vellumark-convert: " + file.path +
                                      ": cannot be opened: not a regular file\n"))
        << file.what << "\n" << run.err;
  }
}

// Ctrl+C or SIGTERM in the middle of a batch: every output is either the new EPS or exactly the
// earlier one, no temporary stays (ours beside the outputs, nor the image library's), and the
// program says how many files it converted and exits with 128 + the signal's number.
TEST(CliProgram, InterruptedBatchKeepsEarlierOutputsAndLeavesNoTemporary) {
  constexpr int kFiles = 30;
  testing::TestFolder pictures;
  std::vector<std::string> sources;
  const Magick::Image picture = testing::ColourfulPicture(1200, 900);
  for (int i = 0; i < kFiles; ++i) {
    sources.push_back(pictures / ("p" + std::to_string(100 + i) + ".jpg"));
    Magick::Image copy = picture;
    copy.write(sources.back());
  }
  const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0\n% the earlier output\n";

  for (const auto& [signal_number, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    for (const std::string& source : sources) WriteWholeFile(source + ".EPS2", earlier);
    testing::TestFolder temporary;
    std::vector<std::string> argv{kProgram, "--color", "-j", "2"};
    argv.insert(argv.end(), sources.begin(), sources.end());
    testing::BackgroundProgram program(argv, {"TMPDIR=" + temporary.path()});
    ASSERT_TRUE(program.WaitForLines(1)) << "the first file was not converted";
    program.Signal(signal_number);
    const ProgramResult run = program.Finish();

    EXPECT_EQ(run.status, status) << run.err;
    int converted = -1;
    ASSERT_EQ(std::sscanf(run.err.c_str(), "vellumark-convert: interrupted: %d of 30 files",
                          &converted),
              1)
        << run.err;
    EXPECT_GE(converted, 1);
    EXPECT_LT(converted, kFiles) << "the signal came after the batch";
    int replaced = 0;
    for (const std::string& source : sources) {
      const std::string output = testing::ReadWholeFile(source + ".EPS2");
      if (output == earlier) continue;
      ++replaced;
      EXPECT_EQ(output.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << source;
      EXPECT_NE(output.find("%%EOF"), std::string::npos) << source << " is incomplete";
    }
    EXPECT_EQ(replaced, converted);
    EXPECT_LE(std::count(run.out.begin(), run.out.end(), '\n'), converted);
    EXPECT_EQ(pictures.Names().size(), 2u * kFiles) << "a temporary stayed beside the outputs";
    EXPECT_TRUE(temporary.Names().empty()) << "the image library's temporaries stayed";
  }
}

TEST(CliProgram, AllConvertedExitsWithZero) {
  testing::TestFolder folder;
  const std::string picture = folder / "picture.png";
  testing::ColourfulPicture(200, 150).write(picture);

  const ProgramResult run = RunProgram({kProgram, picture});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(FileExists(picture + ".EPS2"));
}

TEST(CliProgram, PdfCopyGetsALineOfItsOwn) {
  testing::TestFolder folder;
  const std::string picture = folder / "picture.png";
  testing::ColourfulPicture(200, 150).write(picture);

  const ProgramResult run = RunProgram({kProgram, "--pdf", picture});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, picture + ".EPS2: 595 x 446 pixels, bounding box 0 0 504 378 points\n" +
                         picture + ".pdf: 595 x 446 pixels, page 504 x 378 points\n");
  EXPECT_EQ(testing::ReadWholeFile(picture + ".pdf").rfind("%PDF-", 0), 0u);
}

TEST(CliProgram, PictureWithoutPixelsIsAFailureNotASuccess) {
  testing::TestFolder folder;
  const std::string cut = folder / "cut.png";
  const std::string profile = folder / "screen.icc";
  WriteWholeFile(cut, testing::EncodedBytes(testing::ColourfulPicture(300, 200), "PNG").substr(0, 100));
  WriteWholeFile(profile, std::string(600, '\x11'));

  const ProgramResult run = RunProgram({kProgram, cut, profile});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vellumark-convert: " + cut +
                         ": damaged or unreadable picture: the file ends early\n"
                         "vellumark-convert: " + profile +
                         ": no picture in this file: ICC Color Profile\n");
}

TEST(CliProgram, ResultLinesSayWhatWasLeftOut) {
  testing::TestFolder folder;
  const std::string scan = folder / "scan.tif";
  const std::string cut = folder / "cut.jpg";
  std::vector<Magick::Image> pages(3, testing::ColourfulPicture(200, 150));
  Magick::writeImages(pages.begin(), pages.end(), scan);
  const std::string jpeg = testing::EncodedBytes(testing::ColourfulPicture(200, 150), "JPEG");
  WriteWholeFile(cut, jpeg.substr(0, jpeg.size() / 2));

  const ProgramResult run = RunProgram({kProgram, scan, cut});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, scan + ".EPS2: 595 x 446 pixels, bounding box 0 0 504 378 points"
                            " (first of 3 pages)\n" +
                         cut + ".EPS2: 595 x 446 pixels, bounding box 0 0 504 378 points"
                               " (damaged picture, converted as far as it could be read:"
                               " Premature end of JPEG file)\n");
  EXPECT_EQ(run.err, "");
}

// Names the image library would take for instructions (a list of files to read, a frame or a
// crop, a format or a picture it makes up) are only names: each is read as the file it names,
// also when the file the instruction would point at exists beside it.
TEST(CliProgram, NamesTheLibraryGivesAMeaningAreReadAsTheFilesTheyName) {
  testing::TestFolder folder;
  const testing::Rgb blue{0, 0, 255};
  // What the instructions would read instead: a red picture and a list naming it.
  testing::SolidPicture(40, 30, {255, 0, 0}).write(folder / "red.png");
  WriteWholeFile(folder / "list.png", "red.png\n");
  std::vector<Magick::Image> frames(3, testing::SolidPicture(40, 30, {255, 0, 0}));
  Magick::writeImages(frames.begin(), frames.end(), folder / "frames.gif");
  const std::vector<std::string> names = {
      "@list.png", "frames.gif[2]", "red.png[10x10+0+0]", "xc:white.png", "label:hi.png",
      "png:red.png", "gradient:", "x[0].png", "-weird.png"};
  const std::string blue_png = testing::EncodedBytes(testing::SolidPicture(80, 60, blue), "PNG");
  std::vector<std::string> argv{kProgram, "--color", "--"};
  for (const std::string& name : names) {
    WriteWholeFile(folder / name, blue_png);
    argv.push_back(name);
  }

  const ProgramResult run = RunProgram(argv, folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  for (const std::string& name : names) {
    EXPECT_NE(run.out.find(name + ".EPS2: 595 x 446 pixels"), std::string::npos) << name << "\n"
                                                                                << run.out;
    const Magick::Image seen = testing::RenderEps(folder / (name + ".EPS2"), 20);
    const testing::Rgb centre = testing::PixelAt(seen, seen.columns() / 2, seen.rows() / 2);
    EXPECT_TRUE(centre.blue > 200 && centre.red < 60) << name << " drew another picture";
  }
}

TEST(CliProgram, HelpVersionAndUsageErrors) {
  const ProgramResult help = RunProgram({kProgram, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: vellumark-convert [--gray|--color] [--pdf] [-j N] FILE...\n", 0), 0u);

  const ProgramResult version = RunProgram({kProgram, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(Contains(version.out, "vellumark-convert (Vellumark) ")) << version.out;
  EXPECT_TRUE(Contains(version.out, "ImageMagick 6.")) << version.out;

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{kProgram}, {kProgram, "--bogus", "a.png"}, {kProgram, "-j0", "a.png"}}) {
    const ProgramResult usage = RunProgram(args);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_TRUE(Contains(usage.err, "Try 'vellumark-convert --help' for more information.\n"));
  }
}

// Runs the program with standard error on a pseudo-terminal and returns what it showed there.
std::string TerminalErrorOutput(const std::vector<std::string>& argv) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "openpty failed";
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(master);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(slave);
  std::string shown;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, n);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  return shown;
}

TEST(CliProgram, ProgressLineOnATerminal) {
  testing::TestFolder folder;
  const std::string a = folder / "a.png";
  const std::string b = folder / "b.png";
  testing::ColourfulPicture(200, 150).write(a);
  testing::ColourfulPicture(200, 150).write(b);

  const std::string shown = TerminalErrorOutput({kProgram, "--color", a, b});
  EXPECT_TRUE(Contains(shown, "converting: 1 of 2 done")) << shown;
  EXPECT_TRUE(Contains(shown, "converting: 2 of 2 done")) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << "the line is cleared at the end";
}

}  // namespace
}  // namespace vellumark
