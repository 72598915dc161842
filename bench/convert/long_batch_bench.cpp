// Peak memory of vellumark-convert -j 2 over batches of growing length, each of small pictures
// with 50 large photos spread through it: the peak must not grow with the number of files.
// Also the time, and a check that every file got its line and no temporary stayed behind.
//
//   long_batch_bench [SMALL...]     (default: 250 500 1000 2000 small pictures)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/convert/bench_fixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLarge = 50;
const std::string kProgram = VELLUMARK_BINARY_DIR "/convert/vellumark-convert";

struct Run {
  double seconds = 0;
  long peak_rss_kib = 0;
  std::size_t lines = 0;
  int status = -1;
  std::size_t leftovers = 0;  // files in the private temporary folder afterwards
};

// Runs the program on `files` with its own TMPDIR; stdout goes to a file whose lines are counted.
Run RunBatch(const std::vector<std::string>& files, const std::string& work) {
  const std::string temporary = work + "/tmp";
  fs::remove_all(temporary);
  fs::create_directories(temporary);
  const std::string out = work + "/stdout";
  std::vector<std::string> argv{kProgram, "-j", "2"};
  argv.insert(argv.end(), files.begin(), files.end());
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  std::vector<std::string> env_text{"TMPDIR=" + temporary};
  for (char** entry = environ; *entry != nullptr; ++entry) env_text.emplace_back(*entry);
  std::vector<char*> env;
  for (std::string& entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, args.data(), env.data()) != 0) {
    throw std::runtime_error("cannot start " + kProgram);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_rss_kib = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream lines(out);
  run.lines = static_cast<std::size_t>(
      std::count(std::istreambuf_iterator<char>(lines), std::istreambuf_iterator<char>(), '\n'));
  run.leftovers = static_cast<std::size_t>(
      std::distance(fs::directory_iterator(temporary), fs::directory_iterator()));
  return run;
}

// `small` copies of a small picture with kLarge copies of a large photo spread evenly among them.
std::vector<std::string> MakeBatch(const std::string& folder, int small,
                                   const std::string& small_picture,
                                   const std::string& large_picture) {
  fs::create_directories(folder);
  std::vector<std::string> files;
  const int every = std::max(1, small / kLarge);
  int large = 0;
  for (int i = 0; i < small; ++i) {
    files.push_back(folder + "/small-" + std::to_string(i) + ".png");
    if (!fs::exists(files.back())) fs::copy_file(small_picture, files.back());
    if (i % every == every - 1 && large < kLarge) {
      files.push_back(folder + "/large-" + std::to_string(large++) + ".jpg");
      if (!fs::exists(files.back())) fs::create_hard_link(large_picture, files.back());
    }
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(std::max(1, std::atoi(argv[i])));
  if (lengths.empty()) lengths = {250, 500, 1000, 2000};
  const std::string fixtures = VELLUMARK_BINARY_DIR "/bench/convert/fixtures";
  fs::create_directories(fixtures);
  const std::string small = vellumark::bench::ScreenPng(fixtures);
  const std::string large = vellumark::bench::PhotoJpeg(fixtures);

  std::printf("vellumark-convert -j 2 (gray), 640x480 PNGs with %d 4000x3000 JPEGs among them\n\n",
              kLarge);
  std::printf("%8s %8s %10s %14s %8s %11s %7s\n", "small", "files", "seconds", "peak RSS MiB",
              "lines", "temporaries", "status");
  for (const int length : lengths) {
    const std::string folder = fixtures + "/batch";
    const std::vector<std::string> files = MakeBatch(folder, length, small, large);
    const Run run = RunBatch(files, fixtures);
    std::printf("%8d %8zu %10.1f %14.1f %8zu %11zu %7d\n", length, files.size(), run.seconds,
                run.peak_rss_kib / 1024.0, run.lines, run.leftovers, run.status);
    std::fflush(stdout);
  }
  return 0;
}
