// Starting without a display fails with the display's name; losing the X server ends the
// program with a clear message instead of a hang. Both run in processes of their own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/api.h"
#include "platform/backend/x11_backend.h"
#include "platform/testing/testing.h"

namespace {

// Runs in the death test's own process: a private X server (so that killing it harms no other
// test), a window on it, then the server dies. The backend must end the process with status 1;
// other statuses tell what went wrong instead.
void ShowAWindowAndLoseTheServer() {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) _exit(10);
  const pid_t server = fork();
  if (server == 0) {
    close(pipe_fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(pipe_fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
           "320x240x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  if (number.empty()) _exit(11);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  if (!platform::StartX11Backend()) _exit(12);

  HWND hwnd = CreateWindowExA(0, "Static", "doomed", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10,
                              100, 80, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) _exit(13);
  for (int i = 0; i < 20; ++i) {
    platform::testing::PumpMessages();
    Sleep(5);
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  for (int i = 0; i < 1000; ++i) {
    platform::testing::PumpMessages();
    Sleep(10);
  }
  _exit(14);  // still running ten seconds later
}

// In a fresh process: a display that does not exist.
void StartOnAMissingDisplay() {
  setenv("DISPLAY", ":4711", 1);
  std::string name = "?", problem;
  const bool started = platform::StartX11Backend(&name, &problem);
  std::fprintf(stderr, "started=%d name=%s problem=%s\n", started, name.c_str(), problem.c_str());
  // The layer still has its headless backend and works.
  HWND hwnd = CreateWindowExA(0, "Static", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  _exit(hwnd && !started ? 0 : 1);
}

TEST(X11ConnectionDeathTest, MissingDisplayIsReportedWithItsName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartOnAMissingDisplay(), ::testing::ExitedWithCode(0),
              "started=0 name=:4711 problem=cannot open display");
}

TEST(X11ConnectionDeathTest, LosingTheServerEndsTheProgramWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ShowAWindowAndLoseTheServer(), ::testing::ExitedWithCode(1),
              "lost the connection to the X display :[0-9]+");
}

}  // namespace
