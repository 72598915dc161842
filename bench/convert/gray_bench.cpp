// Gray against colour: time and peak memory of a conversion in each mode, for a small PNG photo,
// a line drawing, a 12-megapixel JPEG photo, and a batch of 100 small pictures converted by the
// command line with one and with two workers.
//
//   gray_bench [RUNS [ROUNDS]]     (default 5 runs, 3 rounds; medians are printed)
//
// Each single-picture figure comes from a process of its own that converts the picture RUNS + 1
// times, so that its peak resident memory (VmHWM) is that of a program doing this conversion and
// nothing else; the times are the medians of its timed runs, wall clock and processor (user and
// system, all threads: on a busy machine the processor time is the steadier figure). Batch
// figures are those of the vellumark-convert process: wall and processor time, and its peak
// resident memory. Gray and colour take turns, ROUNDS times (batches after one warm-up run of
// each), and the medians over the rounds are printed with the load average of the machine. A process's peak counts what it inherited from the one that started it,
// so this one makes its pictures in a child too and stays small itself; its own peak is printed
// as the floor of the batch figures.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/convert/bench_fixtures.h"
#include "convert/convert_to_eps2.h"
#include "convert/magick_setup.h"

extern char** environ;

namespace {

using vellumark::ColourMode;

struct Figures {
  double median_ms = 0;
  double cpu_ms = 0;
  double peak_mb = 0;
};

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

double CpuMilliseconds(const rusage& usage) {
  return Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

// This process's peak resident memory in MB, from /proc (VmHWM starts afresh with each exec).
double PeakResidentMb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb / 1024.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs argv to its end with standard output into `out` (when given) and returns its resource use.
rusage RunChild(const std::vector<std::string>& argv, std::string* out) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " failed");
  }
  if (out != nullptr) *out = text;
  return usage;
}

const char* ModeFlag(ColourMode mode) { return mode == ColourMode::kGray ? "--gray" : "--color"; }

// One picture, converted RUNS + 1 times in a process of its own.
Figures MeasurePicture(const std::string& self, const std::string& path, ColourMode mode,
                       int runs) {
  std::string out;
  Figures figures;
  RunChild({self, "--child", ModeFlag(mode), std::to_string(runs), path}, &out);
  if (std::sscanf(out.c_str(), "%lf %lf %lf", &figures.median_ms, &figures.cpu_ms,
                  &figures.peak_mb) != 3) {
    throw std::runtime_error("no figures from the child: " + out);
  }
  return figures;
}

// One run of the batch through the command line.
Figures MeasureBatch(const std::string& program, const std::vector<std::string>& files,
                     ColourMode mode, int jobs) {
  std::vector<std::string> argv{program, ModeFlag(mode), "-j", std::to_string(jobs)};
  argv.insert(argv.end(), files.begin(), files.end());
  const auto start = std::chrono::steady_clock::now();
  const rusage usage = RunChild(argv, nullptr);
  Figures figures;
  figures.median_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  figures.cpu_ms = CpuMilliseconds(usage);
  figures.peak_mb = usage.ru_maxrss / 1024.0;
  return figures;
}

// Gray and colour measured in turn, `rounds` times each, so that a change in the machine's load
// falls on both modes alike; the medians over the rounds and the highest peak.
template <typename Measure>
std::pair<Figures, Figures> Alternate(int rounds, Measure measure) {
  std::vector<double> wall[2], cpu[2];
  Figures result[2];
  for (int round = 0; round < rounds; ++round) {
    for (int m = 0; m < 2; ++m) {
      const Figures f = measure(m == 0 ? ColourMode::kGray : ColourMode::kColour);
      wall[m].push_back(f.median_ms);
      cpu[m].push_back(f.cpu_ms);
      result[m].peak_mb = std::max(result[m].peak_mb, f.peak_mb);
    }
  }
  for (int m = 0; m < 2; ++m) {
    result[m].median_ms = Median(wall[m]);
    result[m].cpu_ms = Median(cpu[m]);
  }
  return {result[0], result[1]};
}

// The machine's load average over the last minute (other work shares the processors).
double LoadAverage() {
  double load = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1) load = 0;
    std::fclose(file);
  }
  return load;
}

// In the child: convert RUNS + 1 times, print the medians of the timed runs' wall and
// processor times.
int ChildMain(const std::string& flag, int runs, const std::string& path) {
  vellumark::EnsureMagickInitialised();
  const ColourMode mode = flag == "--gray" ? ColourMode::kGray : ColourMode::kColour;
  std::vector<double> times, cpu;
  for (int i = 0; i <= runs; ++i) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    const vellumark::ConversionReport report = vellumark::ConvertToEps2Detailed(path, mode);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    if (!report.written()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), vellumark::ExplainResult(report).c_str());
      return 1;
    }
    if (i == 0) continue;  // warm-up
    times.push_back(ms);
    cpu.push_back(CpuMilliseconds(after) - CpuMilliseconds(before));
  }
  std::printf("%.3f %.3f %.1f\n", Median(times), Median(cpu), PeakResidentMb());
  return 0;
}

// In a child too: the pictures, which would otherwise swell this process's peak.
int MakeFixtures(const std::string& folder) {
  vellumark::bench::PhotoPng(folder);
  vellumark::bench::LineDrawingPng(folder);
  vellumark::bench::PhotoJpeg(folder);
  vellumark::bench::SmallPictures(folder, 100);
  return 0;
}

void PrintPair(const std::string& label, const Figures& gray, const Figures& colour, double load) {
  std::printf("%-26s %-6s %9.1f %9.1f %8.1f   %23s  %5.2f\n", label.c_str(), "gray", gray.median_ms,
              gray.cpu_ms, gray.peak_mb, "", load);
  std::printf("%-26s %-6s %9.1f %9.1f %8.1f   %7.2f %7.2f %7.2f\n", "", "colour",
              colour.median_ms, colour.cpu_ms, colour.peak_mb, gray.median_ms / colour.median_ms,
              gray.cpu_ms / colour.cpu_ms, gray.peak_mb / colour.peak_mb);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = VELLUMARK_BINARY_DIR "/bench/convert/fixtures";
  if (argc == 5 && std::string(argv[1]) == "--child") {
    return ChildMain(argv[2], std::max(1, std::atoi(argv[3])), argv[4]);
  }
  if (argc == 2 && std::string(argv[1]) == "--make-fixtures") return MakeFixtures(folder);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  // The command line of the build this benchmark belongs to: <build>/bench/convert/gray_bench
  // beside <build>/convert/vellumark-convert (a copied pair of both keeps working).
  const std::string program =
      self.parent_path().parent_path().parent_path() / "convert" / "vellumark-convert";
  std::filesystem::create_directories(folder);
  RunChild({self, "--make-fixtures"}, nullptr);

  // The same names the fixtures were made under; they exist now, so nothing is made here.
  struct Picture {
    std::string label;
    std::string path;
  };
  const std::vector<Picture> pictures{
      {"600x400 PNG photo", vellumark::bench::PhotoPng(folder)},
      {"1200x900 PNG line drawing", vellumark::bench::LineDrawingPng(folder)},
      {"4000x3000 JPEG photo", vellumark::bench::PhotoJpeg(folder)},
  };
  const std::vector<std::string> batch = vellumark::bench::SmallPictures(folder, 100);
  std::printf("This process's own peak (the floor of the batch figures): %.1f MB\n",
              PeakResidentMb());

  std::printf("Pictures: medians over %d rounds of a process converting %d times (the first not "
              "timed); batches: "
              "medians of %d runs. Wall clock and processor time in milliseconds, peak resident "
              "memory in MB, load average when the row was done.\n\n",
              rounds, runs + 1, rounds);
  std::printf("%-26s %-6s %9s %9s %8s   %23s  %5s\n", "picture", "mode", "wall ms", "cpu ms",
              "peak MB", "gray / colour", "load");
  std::printf("%-26s %-6s %9s %9s %8s   %7s %7s %7s\n", "", "", "", "", "", "wall", "cpu",
              "memory");
  for (const Picture& picture : pictures) {
    const auto [gray, colour] = Alternate(rounds, [&](ColourMode mode) {
      return MeasurePicture(self, picture.path, mode, runs);
    });
    PrintPair(picture.label, gray, colour, LoadAverage());
  }
  for (int jobs : {1, 2}) {
    // The first run of each mode warms the file cache and is not counted.
    MeasureBatch(program, batch, ColourMode::kGray, jobs);
    MeasureBatch(program, batch, ColourMode::kColour, jobs);
    const auto [gray, colour] = Alternate(rounds, [&](ColourMode mode) {
      return MeasureBatch(program, batch, mode, jobs);
    });
    PrintPair("batch of 100, -j " + std::to_string(jobs), gray, colour, LoadAverage());
  }
  return 0;
}
