// Reading vellumark-convert's command line.
#include <gtest/gtest.h>

#include "convert/cli_options.h"

namespace vellumark {
namespace {

using Action = CliOptions::Action;

struct GoodCase {
  std::vector<std::string> args;
  Action action;
  ColourMode mode;
  unsigned jobs;
  std::vector<std::string> files;
};

void PrintTo(const GoodCase& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << "[" << arg << "]";
}

const GoodCase kGoodCases[] = {
    {{"a.png"}, Action::kConvert, ColourMode::kGray, 0, {"a.png"}},
    {{"--color", "a.png", "b.jpg"}, Action::kConvert, ColourMode::kColour, 0, {"a.png", "b.jpg"}},
    {{"a.png", "--color", "--gray"}, Action::kConvert, ColourMode::kGray, 0, {"a.png"}},
    {{"--col", "a.png"}, Action::kConvert, ColourMode::kColour, 0, {"a.png"}},
    {{"-j", "3", "a.png"}, Action::kConvert, ColourMode::kGray, 3, {"a.png"}},
    {{"-j12", "a.png"}, Action::kConvert, ColourMode::kGray, 12, {"a.png"}},
    {{"--jobs=2", "a.png"}, Action::kConvert, ColourMode::kGray, 2, {"a.png"}},
    {{"--jobs", "4", "a.png"}, Action::kConvert, ColourMode::kGray, 4, {"a.png"}},
    {{"--", "--color", "-j2", "-"}, Action::kConvert, ColourMode::kGray, 0, {"--color", "-j2", "-"}},
    {{"--help", "--bogus"}, Action::kHelp, ColourMode::kGray, 0, {}},
    {{"-h"}, Action::kHelp, ColourMode::kGray, 0, {}},
    {{"--vers"}, Action::kVersion, ColourMode::kGray, 0, {}},
};

class GoodCommandLines : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLines, AreRead) {
  const GoodCase& c = GetParam();
  const CliParse parse = ParseCliOptions(c.args);
  ASSERT_TRUE(parse.ok) << parse.error;
  EXPECT_EQ(parse.options.action, c.action);
  EXPECT_EQ(parse.options.mode, c.mode);
  EXPECT_EQ(parse.options.jobs, c.jobs);
  EXPECT_EQ(parse.options.files, c.files);
}

INSTANTIATE_TEST_SUITE_P(Table, GoodCommandLines, ::testing::ValuesIn(kGoodCases));

TEST(CliOptions, PdfAsksForACopyBesideEachEps) {
  EXPECT_EQ(ParseCliOptions({"a.png"}).options.pdf, PdfOutput::kNone);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--pdf", "a.png"}, {"a.png", "--p", "--color"}}) {
    const CliParse parse = ParseCliOptions(args);
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.options.pdf, PdfOutput::kBesideEps);
  }
  EXPECT_EQ(ParseCliOptions({"--pdf=yes", "a.png"}).error, "option '--pdf' takes no value");
}

struct BadCase {
  std::vector<std::string> args;
  const char* error;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.error; }

const BadCase kBadCases[] = {
    {{}, "no input files"},
    {{"--gray"}, "no input files"},
    {{"--bogus", "a.png"}, "unrecognized option '--bogus'"},
    {{"-x", "a.png"}, "invalid option '-x'"},
    {{"--gray=yes", "a.png"}, "option '--gray' takes no value"},
    {{"a.png", "-j"}, "option '-j' needs a number"},
    {{"a.png", "--jobs"}, "option '--jobs' needs a number"},
    {{"-j", "0", "a.png"}, "invalid number of jobs '0' (give 1 to 1024)"},
    {{"-jx", "a.png"}, "invalid number of jobs 'x' (give 1 to 1024)"},
    {{"--jobs=99999999999", "a.png"}, "invalid number of jobs '99999999999' (give 1 to 1024)"},
};

class BadCommandLines : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLines, AreUsageErrors) {
  const BadCase& c = GetParam();
  const CliParse parse = ParseCliOptions(c.args);
  EXPECT_FALSE(parse.ok);
  EXPECT_EQ(parse.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, BadCommandLines, ::testing::ValuesIn(kBadCases));

}  // namespace
}  // namespace vellumark
