// Library messages as people see them: the reason kept, what only a developer can use dropped.
#include <gtest/gtest.h>

#include "convert/library_message.h"

namespace vellumark {
namespace {

struct MessageCase {
  const char* library;
  const char* shown;
};

class LibraryMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(LibraryMessages, KeepTheReasonOnly) {
  EXPECT_EQ(CleanLibraryMessage(GetParam().library), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LibraryMessages,
    ::testing::Values(
        MessageCase{"improper image header `/home/ann/scan.png' @ error/png.c/ReadPNGImage/4115",
                    "improper image header"},
        MessageCase{"Premature end of JPEG file `photo.jpg' @ warning/jpeg.c/JPEGWarningHandler/389",
                    "Premature end of JPEG file"},
        MessageCase{"Can not read TIFF directory count. `TIFFFetchDirectory' @ error/tiff.c/TIFFErrors/603",
                    "Can not read TIFF directory count"},
        MessageCase{"LZW decoding error `LZWDecode' @ error/tiff.c/TIFFErrors/603", "LZW decoding error"},
        MessageCase{"Deprecated and troublesome old-style JPEG compression mode, please convert to "
                    "new-style JPEG compression and notify vendor of writing software. "
                    "`OJPEGSubsamplingCorrect' @ warning/tiff.c/TIFFWarnings/1020",
                    "Deprecated and troublesome old-style JPEG compression mode"},
        MessageCase{"no decode delegate for this image format `' @ error/constitute.c/ReadImage/594",
                    "no decode delegate for this image format"},
        // The format's name says something; it stays.
        MessageCase{"attempt to perform an operation not allowed by the security policy `PS' "
                    "@ error/constitute.c/IsCoderAuthorized/426",
                    "attempt to perform an operation not allowed by the security policy `PS'"}));

}  // namespace
}  // namespace vellumark
