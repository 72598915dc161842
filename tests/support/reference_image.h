// Reference pictures: window or screen pixels compared with a PNG stored in a test folder's
// reference/ folder with a small per-channel tolerance. On a difference the first differing
// pixel is reported and the actual picture (NAME_err.png) and a difference picture
// (NAME_diff.png, differing pixels red) are written to the build folder. Setting
// VELLUMARK_UPDATE_REFERENCES=1 writes the references instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/testing.h"

namespace vellumark::testsupport {

// Compares with tests/FOLDER/reference/NAME.png, `folder` being the test folder's name
// ("platform_controls").
::testing::AssertionResult MatchesReference(const platform::testing::Pixels& actual,
                                            const std::string& folder, const std::string& name,
                                            int tolerance);

// Reads a PNG into BGRX pixels; empty pixels when it cannot be read.
platform::testing::Pixels ReadPng(const std::string& path);

// Where pictures for people to look at go: the build folder.
std::string OutputPath(const std::string& file_name);

}  // namespace vellumark::testsupport
