/*
 * Builds one shell command, waits for it to end, then reads back the two files that took the
 * program's output and errors. The folder must exist beforehand, because the shell creates those
 * files in it.
 */
#include "tests/capture/capture_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace capture_run {
namespace {

const std::string kProgram = VELLUMARK_BINARY_DIR "/capture/vellumark-capture";
// Far longer than any grab, even one from a camera that stopped sending.
constexpr int kDeadlineSeconds = 60;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

Outcome RunCapture(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::filesystem::path& folder) {
  std::string command = "env -u DISPLAY";
  for (const std::string& e : env) command += " '" + e + "'";
  command += " timeout " + std::to_string(kDeadlineSeconds) + " '" + kProgram + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >'" + (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() + "'";
  Outcome run;
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code. A normal exit yields its code, including
  // 124 from timeout; anything else becomes -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(folder / "out.txt");
  run.err = ReadAll(folder / "err.txt");
  return run;
}

}  // namespace capture_run
