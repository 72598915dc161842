// A failed save leaves an earlier output as it was and no temporary file behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "convert/convert_to_eps2.h"
#include "convert/safe_file_writer.h"
#include "tests/convert/test_folder.h"
#include "tests/convert/test_pictures.h"

#include <map>

namespace vellumark {
namespace {

using testing::ReadWholeFile;
using testing::WriteWholeFile;

constexpr const char* kEarlierOutput = "%!PS-Adobe-3.0 EPSF-3.0\n% the earlier output\n";

// A tiny tmpfs mounted over a test folder, so that the disk can really be filled.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); needs root";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
  }

  // Writes until the file system refuses: afterwards not one more block is free.
  void FillDisk(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fputc('x', file);  // the last partial block
    std::fclose(file);
  }

  // Gives `blocks` blocks back by cutting the filler short.
  void FreeBlocks(const std::string& filler, off_t blocks) {
    struct stat status {};
    ASSERT_EQ(stat(filler.c_str(), &status), 0);
    ASSERT_EQ(truncate(filler.c_str(), status.st_size - blocks * kBlock), 0);
  }

  static constexpr off_t kBlock = 4096;
  testing::TestFolder folder_;
  bool mounted_ = false;
};

TEST_F(FullDisk, FailedSaveKeepsTheEarlierOutputAndLeavesNoTemporary) {
  const std::string source = folder_ / "photo.png";
  const std::string output = source + ".EPS2";
  testing::ColourfulPicture(200, 150).write(source);
  WriteWholeFile(output, kEarlierOutput);
  FillDisk(folder_ / "filler");
  const auto before = folder_.Names();

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  EXPECT_EQ(report.code, kConvertWriteFailed);
  EXPECT_EQ(report.outcome, ConversionOutcome::kWriteFailed);
  EXPECT_EQ(ExplainFailure(report),
            "cannot write the output " + output + ": No space left on device");
  EXPECT_EQ(ReadWholeFile(output), kEarlierOutput);
  EXPECT_EQ(folder_.Names(), before);

  // With room again the same call succeeds, so it was the space that failed.
  std::remove((folder_ / "filler").c_str());
  EXPECT_EQ(ConvertToEps2(source.c_str(), 0), kConvertOk);
  EXPECT_EQ(ReadWholeFile(output).rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator", 0), 0u);
}

// Noise compresses badly, so that its JPEG data takes many blocks.
Magick::Image NoisyPicture() {
  return testing::MakePicture(300, 200, [](std::size_t x, std::size_t y) {
    const auto n = static_cast<unsigned>((x * 7919 + y * 104729) * 2654435761u >> 8);
    return testing::Rgb{static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                        static_cast<unsigned char>(n >> 16)};
  });
}

TEST_F(FullDisk, FailedPdfSaveKeepsTheEarlierPdf) {
  const std::string source = folder_ / "photo.png";
  const std::string pdf = source + ".pdf";
  NoisyPicture().write(source);
  // The same conversion elsewhere (a folder name of the same length) tells the sizes.
  testing::TestFolder elsewhere;
  NoisyPicture().write(elsewhere / "photo.png");
  ASSERT_TRUE(ConvertToEps2AndPdf(elsewhere / "photo.png", ColourMode::kColour).written());
  const off_t eps_size = static_cast<off_t>(ReadWholeFile(elsewhere / "photo.png.EPS2").size());
  const off_t pdf_size = static_cast<off_t>(ReadWholeFile(elsewhere / "photo.png.pdf").size());
  ASSERT_GT(pdf_size, 4 * kBlock) << "the PDF must not fit in what the EPS leaves";

  WriteWholeFile(source + ".EPS2", kEarlierOutput);
  WriteWholeFile(pdf, "%PDF-1.3\n% the earlier copy\n");
  FillDisk(folder_ / "filler");
  // Room for the new EPS and a block more; the earlier EPS's block comes back when it is replaced.
  FreeBlocks(folder_ / "filler", eps_size / kBlock + 2);
  const auto before = folder_.Names();

  const ConversionReport report =
      ConvertToEps2AndPdf(source, ColourMode::kColour);
  EXPECT_EQ(report.code, kConvertWriteFailed);
  EXPECT_EQ(ExplainFailure(report), "cannot write the output " + pdf + ": No space left on device");
  EXPECT_EQ(ReadWholeFile(pdf), "%PDF-1.3\n% the earlier copy\n");
  EXPECT_EQ(ReadWholeFile(source + ".EPS2").size(), static_cast<std::size_t>(eps_size));
  EXPECT_EQ(folder_.Names(), before);
}

TEST(SafeReplacement, OutputNameTakenByAFolderFailsCleanly) {
  testing::TestFolder folder;
  const std::string source = folder / "photo.png";
  testing::ColourfulPicture(200, 150).write(source);
  ASSERT_EQ(mkdir((source + ".EPS2").c_str(), 0755), 0);
  const auto before = folder.Names();

  const ConversionReport report = ConvertToEps2Detailed(source, ColourMode::kColour);
  EXPECT_EQ(report.code, kConvertWriteFailed);
  EXPECT_EQ(report.detail, "Is a directory");
  EXPECT_EQ(folder.Names(), before);
}

TEST(SafeReplacement, MissingFolderIsReported) {
  testing::TestFolder folder;
  const SaveResult result = ReplaceFileContents(folder / "gone/out.EPS2", "bytes");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "No such file or directory");
}

TEST(SafeReplacement, RelativeNameLandsInTheCurrentFolder) {
  testing::TestFolder folder;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  const SaveResult result = ReplaceFileContents("out.EPS2", "bytes");
  ASSERT_EQ(chdir(previous), 0);

  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadWholeFile(folder / "out.EPS2"), "bytes");
  EXPECT_EQ(folder.Names(), std::set<std::string>{"out.EPS2"});
}

std::string LinkText(const std::string& link) {
  char text[4096];
  const ssize_t n = readlink(link.c_str(), text, sizeof text);
  return n < 0 ? "" : std::string(text, static_cast<std::size_t>(n));
}

// Output names that are symbolic links: the file at the end of the links gets the new contents,
// made beside it, and every link stays as it was.
TEST(SafeReplacement, ThroughLinksTheFileTheyPointToIsReplacedAndTheLinksStay) {
  struct Case {
    const char* what;
    // Makes the links in `links` pointing into `targets`; returns the name to write to and the
    // file that must receive the bytes.
    std::function<std::pair<std::string, std::string>(const std::string& links,
                                                      const std::string& targets)>
        make;
    bool earlier;  // whether the final file exists before
  };
  const Case cases[] = {
      {"absolute link to another folder",
       [](const std::string& links, const std::string& targets) {
         symlink((targets + "/real.EPS2").c_str(), (links + "/out.EPS2").c_str());
         return std::pair{links + "/out.EPS2", targets + "/real.EPS2"};
       },
       true},
      {"relative link",
       [](const std::string& links, const std::string& targets) {
         const std::string folder = targets.substr(targets.rfind('/') + 1);
         symlink(("../" + folder + "/real.EPS2").c_str(), (links + "/out.EPS2").c_str());
         return std::pair{links + "/out.EPS2", targets + "/real.EPS2"};
       },
       true},
      {"chain of two links",
       [](const std::string& links, const std::string& targets) {
         symlink((targets + "/real.EPS2").c_str(), (links + "/middle.EPS2").c_str());
         symlink("middle.EPS2", (links + "/out.EPS2").c_str());
         return std::pair{links + "/out.EPS2", targets + "/real.EPS2"};
       },
       true},
      {"dangling link",
       [](const std::string& links, const std::string& targets) {
         symlink((targets + "/new.EPS2").c_str(), (links + "/out.EPS2").c_str());
         return std::pair{links + "/out.EPS2", targets + "/new.EPS2"};
       },
       false},
  };
  for (const Case& c : cases) {
    testing::TestFolder top;
    ASSERT_EQ(mkdir((top / "links").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((top / "targets").c_str(), 0755), 0);
    const auto [name, target] = c.make(top / "links", top / "targets");
    if (c.earlier) WriteWholeFile(target, kEarlierOutput);
    std::map<std::string, std::string> links_before;
    for (const std::string& link : testing::FolderNames(top / "links")) {
      links_before[link] = LinkText(top / "links/" + link);
    }
    const auto targets_before = testing::FolderNames(top / "targets");

    const SaveResult result = ReplaceFileContents(name, "new contents");
    EXPECT_TRUE(result.ok) << c.what << ": " << result.error;
    EXPECT_EQ(ReadWholeFile(target), "new contents") << c.what;
    std::map<std::string, std::string> links_after;
    for (const std::string& link : testing::FolderNames(top / "links")) {
      links_after[link] = LinkText(top / "links/" + link);
    }
    EXPECT_EQ(links_after, links_before) << c.what << ": the links must stay as they were";
    auto targets_expected = targets_before;
    targets_expected.insert(target.substr(target.rfind('/') + 1));
    EXPECT_EQ(testing::FolderNames(top / "targets"), targets_expected)
        << c.what << ": no temporary may stay";
  }
}

TEST(SafeReplacement, ConversionWritesThroughALinkedOutput) {
  testing::TestFolder folder;
  const std::string source = folder / "photo.png";
  testing::ColourfulPicture(200, 150).write(source);
  ASSERT_EQ(symlink("kept/photo.eps", (source + ".EPS2").c_str()), 0);
  ASSERT_EQ(mkdir((folder / "kept").c_str(), 0755), 0);

  ASSERT_EQ(ConvertToEps2(source.c_str(), 0), kConvertOk);
  EXPECT_EQ(LinkText(source + ".EPS2"), "kept/photo.eps");
  EXPECT_EQ(ReadWholeFile(folder / "kept/photo.eps").rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
}

TEST(SafeReplacement, LinksToDevicesAndLinkLoopsAreRefused) {
  testing::TestFolder folder;
  ASSERT_EQ(symlink("/dev/null", (folder / "null.EPS2").c_str()), 0);
  ASSERT_EQ(symlink("loop.EPS2", (folder / "loop.EPS2").c_str()), 0);
  ASSERT_EQ(mkfifo((folder / "pipe.EPS2").c_str(), 0644), 0);
  const auto before = folder.Names();

  const SaveResult device = ReplaceFileContents(folder / "null.EPS2", "bytes");
  EXPECT_FALSE(device.ok);
  EXPECT_EQ(device.error, "not a regular file");
  struct stat null_status {};
  ASSERT_EQ(stat("/dev/null", &null_status), 0);
  EXPECT_TRUE(S_ISCHR(null_status.st_mode)) << "/dev/null must stay a device";

  const SaveResult fifo = ReplaceFileContents(folder / "pipe.EPS2", "bytes");
  EXPECT_FALSE(fifo.ok);
  EXPECT_EQ(fifo.error, "not a regular file");

  const SaveResult loop = ReplaceFileContents(folder / "loop.EPS2", "bytes");
  EXPECT_FALSE(loop.ok);
  EXPECT_EQ(loop.error, "Too many levels of symbolic links");
  EXPECT_EQ(folder.Names(), before);
}

}  // namespace
}  // namespace vellumark
