// JPEG photos: our conversion streaming the photo through the scaling, our conversion reading it
// whole (the plain path), ImageMagick's convert command with the same recipe, and djpeg decoding
// the photo alone (the floor), each in a process of its own so that its time and peak memory are
// its own. Photos of 2, 12 and 24 megapixels, colour and gray; then a batch of 50 photos on two
// workers.
//
//   jpeg_stream_bench [RUNS]               (default 5 timed runs after one warm-up; medians)
//   jpeg_stream_bench --callgrind          instructions of one run of each, under callgrind
//
// Times are wall-clock and CPU (user + system, all threads); memory is the process's peak
// resident set. "conv" is our conversion alone, timed inside the process (after the image
// library has started). The machine's load average is printed with the figures: on a busy
// machine wall times stretch, CPU times and instruction counts much less.
//
// The benchmark runs itself for our conversions:
//   jpeg_stream_bench --convert streamed|whole colour|gray [--jobs N] FILE...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/convert/bench_fixtures.h"
#include "convert/batch_runner.h"
#include "convert/convert_to_eps2.h"
#include "convert/magick_setup.h"

extern char** environ;

namespace {

using vellumark::ColourMode;
using vellumark::bench::ConvertCommandLine;
using vellumark::SourceReading;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBatchSize = 50;
constexpr unsigned kBatchJobs = 2;

// ---- The child: our conversions ----

int RunConversions(int argc, char** argv) {
  if (argc < 5) return 2;
  const SourceReading reading =
      std::strcmp(argv[2], "whole") == 0 ? SourceReading::kWhole : SourceReading::kStreamedWhereExact;
  const ColourMode mode = std::strcmp(argv[3], "gray") == 0 ? ColourMode::kGray : ColourMode::kColour;
  unsigned jobs = 1;
  int first = 4;
  if (std::strcmp(argv[first], "--jobs") == 0 && first + 1 < argc) {
    jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[first + 1])));
    first += 2;
  }
  const std::vector<std::string> files(argv + first, argv + argc);
  vellumark::EnsureMagickInitialised();
  const auto start = Clock::now();
  bool all_written = true;
  vellumark::BatchCallbacks callbacks;
  callbacks.on_report = [&](std::size_t, const vellumark::ConversionReport& report) {
    all_written = all_written && report.written();
  };
  vellumark::RunBatch(
      files, mode, jobs,
      [reading](const std::string& path, ColourMode colour) {
        return vellumark::ConvertToEps2WithReading(path, colour, reading);
      },
      callbacks);
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  return all_written ? 0 : 1;
}

// ---- The parent: processes and their figures ----

struct Run {
  double wall_ms = 0;
  double cpu_ms = 0;
  double peak_mb = 0;
  double inside_ms = 0;  // what our child reports: the conversion alone
};

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

struct Child {
  pid_t pid = 0;
  int out = -1;  // what it writes to `captured`
};

// Starts `command` with its standard output or error (`captured`, 1 or 2) on a pipe and the
// other on /dev/null.
Child Spawn(const std::vector<std::string>& command, int captured = 1) {
  std::vector<char*> args;
  for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], captured);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 3 - captured, "/dev/null", O_WRONLY, 0);
  Child child;
  const int spawned = posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + command[0]);
  }
  child.out = out[0];
  return child;
}

// Everything the other end writes until it closes; closes `fd`.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fd);
  return text;
}

// Reads what the child writes until it ends, waits for it and adds its figures to `run`: CPU
// time summed, the peak the largest, the reported conversion time summed.
void Reap(const Child& child, Run& run) {
  const std::string text = ReadAll(child.out);
  int status = 0;
  rusage usage{};
  if (wait4(child.pid, &status, 0, &usage) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error("a measured process failed");
  }
  run.cpu_ms += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  run.peak_mb = std::max(run.peak_mb, usage.ru_maxrss / 1024.0);
  if (!text.empty()) run.inside_ms += std::atof(text.c_str());
}

// Runs the command lines as a batch, `jobs` processes at a time in the order given.
Run RunQueue(const std::vector<std::vector<std::string>>& commands, unsigned jobs) {
  const auto start = Clock::now();
  Run run;
  std::vector<Child> running;
  for (std::size_t next = 0; next < commands.size() || !running.empty();) {
    while (next < commands.size() && running.size() < jobs) running.push_back(Spawn(commands[next++]));
    // The oldest one first: the commands are alike, so it is the likeliest to end first.
    Reap(running.front(), run);
    running.erase(running.begin());
  }
  run.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return run;
}

Run RunProcess(const std::vector<std::string>& command) { return RunQueue({command}, 1); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median of each figure over `runs` runs after one to warm the caches up.
Run Measure(int runs, const std::function<Run()>& once) {
  once();
  std::vector<double> wall, cpu, peak, inside;
  for (int i = 0; i < runs; ++i) {
    const Run run = once();
    wall.push_back(run.wall_ms);
    cpu.push_back(run.cpu_ms);
    peak.push_back(run.peak_mb);
    inside.push_back(run.inside_ms);
  }
  return {Median(wall), Median(cpu), Median(peak), Median(inside)};
}

std::string self_path;

std::vector<std::string> Ours(SourceReading reading, ColourMode mode,
                              const std::vector<std::string>& files, unsigned jobs) {
  std::vector<std::string> command{self_path, "--convert",
                                   reading == SourceReading::kWhole ? "whole" : "streamed",
                                   mode == ColourMode::kGray ? "gray" : "colour"};
  if (jobs > 1) command.insert(command.end(), {"--jobs", std::to_string(jobs)});
  command.insert(command.end(), files.begin(), files.end());
  return command;
}

std::vector<std::string> Djpeg(const std::string& file) {
  return {"djpeg", "-outfile", "/dev/null", file};
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " (1 min), " + five + " (5 min), " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
         " cores";
}

void PrintRow(const char* label, const Run& run, double floor_wall, double floor_cpu) {
  std::printf("  %-26s %8.1f %8.1f %8.1f %7.1f   %5.2f %5.2f\n", label, run.wall_ms, run.cpu_ms,
              run.inside_ms, run.peak_mb, run.wall_ms / floor_wall, run.cpu_ms / floor_cpu);
}

// Instructions of one run under callgrind, in millions.
double Instructions(const std::vector<std::string>& command) {
  std::vector<std::string> traced{"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
  traced.insert(traced.end(), command.begin(), command.end());
  const Child child = Spawn(traced, 2);
  const std::string text = ReadAll(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
  const std::size_t at = text.find("refs:");
  if (at == std::string::npos) throw std::runtime_error("no instruction count from valgrind");
  std::string digits;
  for (std::size_t i = at + 5; i < text.size() && text[i] != '\n'; ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i];
  }
  return std::atof(digits.c_str()) / 1e6;
}

struct Photo {
  std::string label;
  std::string path;
};

// ---- The pictures, made once by a child and kept in the build folder ----

// Makes the three photos, then the batch: 50 photos of 12 megapixels (ten pictures, five copies
// of each); prints their paths, one a line.
int MakePictures() {
  const std::string folder = vellumark::bench::FixtureFolder();
  std::printf("%s\n", vellumark::bench::CameraJpeg(folder, 1632, 1224, 1).c_str());
  std::printf("%s\n", vellumark::bench::CameraJpeg(folder, 4000, 3000, 1).c_str());
  std::printf("%s\n", vellumark::bench::CameraJpeg(folder, 6000, 4000, 1).c_str());
  for (std::size_t i = 0; i < kBatchSize; ++i) {
    const std::string picture =
        vellumark::bench::CameraJpeg(folder, 4000, 3000, static_cast<unsigned>(1 + i % 10));
    const std::string copy = folder + "/batch-" + std::to_string(i) + ".jpg";
    if (!std::filesystem::exists(copy)) std::filesystem::copy_file(picture, copy);
    std::printf("%s\n", copy.c_str());
  }
  return 0;
}

std::vector<std::string> MadePictures() {
  const Child child = Spawn({self_path, "--pictures"});
  const std::string text = ReadAll(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
  std::vector<std::string> paths;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    paths.push_back(text.substr(at, end - at));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || paths.size() != 3 + kBatchSize) {
    throw std::runtime_error("the benchmark's pictures could not be made");
  }
  return paths;
}

}  // namespace

int main(int argc, char** argv) {
  self_path = std::filesystem::canonical("/proc/self/exe").string();
  if (argc > 1 && std::strcmp(argv[1], "--convert") == 0) return RunConversions(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--pictures") == 0) return MakePictures();
  const bool callgrind = argc > 1 && std::strcmp(argv[1], "--callgrind") == 0;
  const int runs = !callgrind && argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  // The pictures are made by a process of its own: a child's peak resident set starts from its
  // parent's at the moment it is started, so this process must stay small.
  const std::vector<std::string> pictures = MadePictures();
  const std::string folder = std::filesystem::path(pictures[0]).parent_path().string();
  const std::vector<Photo> photos{
      {"2 MP (1632 x 1224)", pictures[0]},
      {"12 MP (4000 x 3000)", pictures[1]},
      {"24 MP (6000 x 4000)", pictures[2]},
  };
  const std::string output = folder + "/command.eps";
  rusage own{};
  getrusage(RUSAGE_SELF, &own);
  std::printf("Load before: %s\nThis process's own peak (the floor of every peak below): %.1f MB\n\n",
              LoadAverage().c_str(), own.ru_maxrss / 1024.0);

  if (callgrind) {
    std::printf("Instructions of one run, millions (callgrind):\n");
    std::printf("  %-20s %-6s %10s %10s %10s %10s %12s\n", "photo", "mode", "streamed", "whole",
                "convert", "djpeg", "streamed/djpeg");
    for (const Photo& photo : photos) {
      const double djpeg = Instructions(Djpeg(photo.path));
      for (ColourMode mode : {ColourMode::kColour, ColourMode::kGray}) {
        const double streamed = Instructions(Ours(SourceReading::kStreamedWhereExact, mode, {photo.path}, 1));
        const double whole = Instructions(Ours(SourceReading::kWhole, mode, {photo.path}, 1));
        const double command = Instructions(ConvertCommandLine(photo.path, mode, output));
        std::printf("  %-20s %-6s %10.0f %10.0f %10.0f %10.0f %12.2f\n", photo.label.c_str(),
                    mode == ColourMode::kGray ? "gray" : "colour", streamed, whole, command, djpeg,
                    streamed / djpeg);
      }
    }
    std::printf("\nLoad after: %s\n", LoadAverage().c_str());
    return 0;
  }

  std::printf("Median of %d runs. wall, CPU and conv in ms; peak in MB; the last two columns are\n"
              "wall and CPU time over djpeg's.\n", runs);
  for (const Photo& photo : photos) {
    const Run djpeg = Measure(runs, [&] { return RunProcess(Djpeg(photo.path)); });
    for (ColourMode mode : {ColourMode::kColour, ColourMode::kGray}) {
      std::printf("\n%s, %s\n  %-26s %8s %8s %8s %7s   %5s %5s\n", photo.label.c_str(),
                  mode == ColourMode::kGray ? "gray" : "colour", "", "wall", "CPU", "conv",
                  "peak", "/wall", "/CPU");
      const Run streamed = Measure(runs, [&] {
        return RunProcess(Ours(SourceReading::kStreamedWhereExact, mode, {photo.path}, 1));
      });
      const Run whole = Measure(
          runs, [&] { return RunProcess(Ours(SourceReading::kWhole, mode, {photo.path}, 1)); });
      const Run command = Measure(
          runs, [&] { return RunProcess(ConvertCommandLine(photo.path, mode, output)); });
      PrintRow("ours, streamed", streamed, djpeg.wall_ms, djpeg.cpu_ms);
      PrintRow("ours, read whole", whole, djpeg.wall_ms, djpeg.cpu_ms);
      PrintRow("convert command", command, djpeg.wall_ms, djpeg.cpu_ms);
      PrintRow("djpeg (decode alone)", djpeg, djpeg.wall_ms, djpeg.cpu_ms);
    }
  }

  // The batch: 50 photos of 12 megapixels (ten pictures, five copies of each), two at a time.
  const std::vector<std::string> batch(pictures.begin() + 3, pictures.end());
  std::vector<std::vector<std::string>> command_batch, djpeg_batch;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const std::string output = folder + "/command-" + std::to_string(i % kBatchJobs) + ".eps";
    command_batch.push_back(ConvertCommandLine(batch[i], ColourMode::kColour, output));
    djpeg_batch.push_back(Djpeg(batch[i]));
  }
  const int batch_runs = std::max(1, runs / 2);
  std::printf("\nBatch of %zu photos of 12 MP, colour, %u at a time; median of %d runs\n"
              "(peak: the largest process; ours is one process with %u workers)\n"
              "  %-26s %8s %8s %8s %7s   %5s %5s\n",
              batch.size(), kBatchJobs, batch_runs, kBatchJobs, "", "wall", "CPU", "conv", "peak",
              "/wall", "/CPU");
  const Run djpeg = Measure(batch_runs, [&] { return RunQueue(djpeg_batch, kBatchJobs); });
  const Run streamed = Measure(batch_runs, [&] {
    return RunProcess(Ours(SourceReading::kStreamedWhereExact, ColourMode::kColour, batch, kBatchJobs));
  });
  const Run whole = Measure(batch_runs, [&] {
    return RunProcess(Ours(SourceReading::kWhole, ColourMode::kColour, batch, kBatchJobs));
  });
  const Run command = Measure(batch_runs, [&] { return RunQueue(command_batch, kBatchJobs); });
  PrintRow("ours, streamed", streamed, djpeg.wall_ms, djpeg.cpu_ms);
  PrintRow("ours, read whole", whole, djpeg.wall_ms, djpeg.cpu_ms);
  PrintRow("convert command", command, djpeg.wall_ms, djpeg.cpu_ms);
  PrintRow("djpeg (decode alone)", djpeg, djpeg.wall_ms, djpeg.cpu_ms);
  std::printf("\nLoad after: %s\n", LoadAverage().c_str());
  return 0;
}
