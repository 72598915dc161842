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
        // Sources are read through their descriptors; a message that names one drops the name.
        MessageCase{"improper image header `/proc/self/fd/7' @ error/png.c/ReadPNGImage/4115",
                    "improper image header"},
        MessageCase{"/proc/self/fd/12: Read error on strip 3; got 100 bytes, expected 200. "
                    "`TIFFFillStrip' @ error/tiff.c/TIFFErrors/603",
                    "Read error on strip 3; got 100 bytes, expected 200"},
        MessageCase{"Not a TIFF file, bad version number 0 (0x0) `/proc/self/fd/3' "
                    "@ error/tiff.c/TIFFErrors/603",
                    "Not a TIFF file, bad version number 0 (0x0)"},
        // libtiff's remarks on tags mean nothing to a person.
        MessageCase{"set_field_type of custom tag 37706 (Tag 37706) is not implemented. "
                    "`TIFFFetchNormalTag' @ warning/tiff.c/TIFFWarnings/981",
                    ""},
        MessageCase{"/proc/self/fd/5: unknown field with tag 50341 (0xc4a5) encountered. "
                    "`TIFFReadDirectory' @ warning/tiff.c/TIFFWarnings/981",
                    ""},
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
