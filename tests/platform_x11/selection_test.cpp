// The desktop's clipboard and primary selection against another program (xclip) on the test
// display: text both ways in every size (large text goes in pieces, INCR), a picture pasted as
// PNG and BMP, the list of targets, losing the clipboard to another owner, and a requestor that
// stops half-way. The fake peers below talk Xlib over their own connection.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/window/primary_selection.h"
#include "tests/platform_x11/x11_test_support.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/program.h"
#include "tests/support/test_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace vellumark::x11test;
using vellumark::testsupport::ClipboardText;

// A command's standard output, or nothing when it fails.
std::optional<std::string> Output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// Claims are handed to the display thread and xclip runs in a process of its own, so each
// check polls until what it expects appears (or a few seconds pass).
template <typename Get, typename T>
bool Eventually(Get get, const T& expected, int timeout_ms = 5000) {
  for (int waited = 0;; waited += 50) {
    if (get() == expected) return true;
    if (waited >= timeout_ms) return false;
    Sleep(50);
  }
}

std::string TempFile(const std::string& name, const std::string& contents) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// Another client of the test's own on a second connection, with one window, speaking the
// selection protocol by hand where xclip cannot show what is tested.
class Peer {
 public:
  Peer() : display_(XOpenDisplay(nullptr)) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
  }
  ~Peer() { XCloseDisplay(display_); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  Display* display() const { return display_; }
  ::Window window() const { return window_; }
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  // The next event of `type` (others are dropped), or nothing after `timeout_ms`.
  std::optional<XEvent> Next(int type, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      XFlush(display_);
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == type) return event;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return std::nullopt;
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left));
    }
  }

  // The property's type and bytes, deleting it.
  std::pair<Atom, std::string> Take(Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, window_, property, 0, 1 << 24, True, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    std::string bytes;
    if (data) bytes.assign(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
    if (data) XFree(data);
    return {type, bytes};
  }

 private:
  Display* display_;
  ::Window window_ = 0;
};

class SelectionTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    owner_ = Keep(MakeWindow("selection owner", WS_POPUP, {0, 0, 10, 10}, nullptr));
  }
  void TearDown() override {
    // Taking both selections back ends the xclip processes that still serve one.
    Copy(CF_TEXT, "end");
    platform::OfferPrimaryText(owner_, "end");
    platform::OfferPrimaryText(owner_, "");
    X11Test::TearDown();
  }

  void Copy(UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(owner_));
    EmptyClipboard();
    const std::size_t size = bytes.size() + (format == CF_TEXT ? 1 : 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    EXPECT_EQ(SetClipboardData(format, block), block);
    CloseClipboard();
  }

  HWND owner_ = nullptr;
};

const std::string kLarge = [] {
  std::string text;
  while (text.size() < (2 << 20)) text += "line " + std::to_string(text.size()) + " äöü\n";
  return text;
}();

TEST_F(SelectionTest, CopiedTextPastesInAnotherProgram) {
  struct Case {
    const char* what;
    std::string copied;  // CF_TEXT, lines ending in CR LF
    std::string pasted;  // what xclip prints
  };
  const Case cases[] = {
      {"ASCII", "plain text", "plain text"},
      {"beyond Latin-1", "Grüße, Привет, 日本語 🙂",
       "Grüße, Привет, 日本語 🙂"},
      {"lines", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"2 MB, in pieces", kLarge, kLarge},
  };
  for (const Case& c : cases) {
    Copy(CF_TEXT, c.copied);
    EXPECT_TRUE(
        Eventually([] { return Output("xclip -o -selection clipboard"); }, std::optional(c.pasted)))
        << c.what;
  }
  // Old programs ask for STRING, in Latin-1; text without a Latin-1 form is refused there.
  Copy(CF_TEXT, "café");
  EXPECT_TRUE(Eventually([] { return Output("xclip -o -selection clipboard -t STRING"); },
                         std::optional<std::string>("caf\xe9")));
  Copy(CF_TEXT, "日本");
  ASSERT_TRUE(Eventually([] { return Output("xclip -o -selection clipboard"); },
                         std::optional<std::string>("日本")));
  EXPECT_EQ(Output("xclip -o -selection clipboard -t STRING 2>/dev/null"), std::nullopt);
  const std::optional<std::string> targets = Output("xclip -o -selection clipboard -t TARGETS");
  ASSERT_TRUE(targets);
  for (const char* target :
       {"TARGETS", "TIMESTAMP", "UTF8_STRING", "TEXT", "text/plain;charset=utf-8"}) {
    EXPECT_NE(targets->find(target), std::string::npos) << target << " in\n" << *targets;
  }
  EXPECT_EQ(targets->find("\nSTRING"), std::string::npos) << *targets;
  EXPECT_EQ(targets->find("image/png"), std::string::npos) << *targets;
}

TEST_F(SelectionTest, TextCopiedInAnotherProgramPastes) {
  struct Case {
    const char* what;
    std::string xclip_args;
    std::string copied;  // what xclip serves
    std::string pasted;  // CF_TEXT
  };
  const Case cases[] = {
      {"UTF-8", "", "Grüße, Привет 🙂", "Grüße, Привет 🙂"},
      {"lines", "", "one\ntwo\n", "one\r\ntwo\r\n"},
      {"Latin-1 only", "-t STRING", "caf\xe9", "café"},
      {"2 MB, in pieces", "", kLarge,
       [] {
         std::string crlf;
         for (char ch : kLarge) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
         return crlf;
       }()},
  };
  for (const Case& c : cases) {
    const std::string file = TempFile("xclip-in", c.copied);
    ASSERT_EQ(Shell("xclip -i -selection clipboard " + c.xclip_args + " " + file), 0);
    EXPECT_TRUE(Eventually(&ClipboardText, std::optional(c.pasted))) << c.what;
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << c.what;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << c.what;
  }
}

TEST_F(SelectionTest, PrimaryBothWays) {
  platform::OfferPrimaryText(owner_, "selected words");
  EXPECT_TRUE(Eventually([] { return Output("xclip -o -selection primary"); },
                         std::optional<std::string>("selected words")));
  EXPECT_EQ(platform::ReadPrimaryText(), "selected words");

  // Another window losing its selection does not give up ours; the owner's own does.
  platform::OfferPrimaryText(reinterpret_cast<HWND>(0x1234), "");
  EXPECT_EQ(Output("xclip -o -selection primary"), "selected words");
  platform::OfferPrimaryText(owner_, "");
  EXPECT_TRUE(Eventually([] { return Output("xclip -o -selection primary 2>/dev/null"); },
                         std::optional<std::string>()));
  EXPECT_EQ(platform::ReadPrimaryText(), std::nullopt);

  const std::string file = TempFile("xclip-primary", "from elsewhere ✓");
  ASSERT_EQ(Shell("xclip -i -selection primary " + file), 0);
  EXPECT_TRUE(
      Eventually(&platform::ReadPrimaryText, std::optional<std::string>("from elsewhere ✓")));
}

// A 3 × 2 bottom-up 24-bit DIB: rows of blue, green, red pixels, padded to 4 bytes.
std::string SmallDib() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 3;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
  const unsigned char bottom[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};  // blue, green, red
  const unsigned char top[12] = {0,  0,  0,  255, 255, 255,
                                 10, 20, 30, 0,   0,   0};  // black, white, rgb(30,20,10)
  dib.append(reinterpret_cast<const char*>(bottom), 12);
  dib.append(reinterpret_cast<const char*>(top), 12);
  return dib;
}

// Waits until xclip sees `target` among the clipboard's targets; the list then.
std::optional<std::string> WaitForTarget(const std::string& target) {
  std::optional<std::string> targets;
  Eventually(
      [&] {
        targets = Output("xclip -o -selection clipboard -t TARGETS");
        return targets && targets->find(target) != std::string::npos;
      },
      true);
  return targets;
}

TEST_F(SelectionTest, CopiedPicturePastesAsPngAndBmp) {
  Copy(CF_DIB, SmallDib());
  const std::optional<std::string> targets = WaitForTarget("image/png");
  ASSERT_TRUE(targets && targets->find("image/png") != std::string::npos);
  EXPECT_NE(targets->find("image/bmp"), std::string::npos) << *targets;
  EXPECT_EQ(targets->find("UTF8_STRING"), std::string::npos) << *targets;

  // The pasted files are read by ImageMagick's own programs, as an image program would read
  // them: the library stays out of this process, where the display thread uses it to encode.
  for (const char* type : {"image/png", "image/bmp"}) {
    const std::string paste = std::string("xclip -o -selection clipboard -t ") + type;
    const std::optional<std::string> kind = Output(paste + " | identify -format '%m %w %h' -");
    ASSERT_TRUE(kind) << type;
    // "PNG 3 2", or "BMP3 3 2" as identify names the BMP version.
    EXPECT_EQ(kind->substr(0, 3), std::string(type) == "image/png" ? "PNG" : "BMP") << *kind;
    EXPECT_EQ(kind->substr(kind->find(' ')), " 3 2") << *kind;
    const std::optional<std::string> pixels = Output(paste + " | convert - -depth 8 txt:-");
    ASSERT_TRUE(pixels) << type;
    // One line per pixel: "x,y: (r,g,b...)".
    const auto rgb = [&](int x, int y) {
      const std::string at = "\n" + std::to_string(x) + "," + std::to_string(y) + ": (";
      const std::size_t start = pixels->find(at);
      if (start == std::string::npos) return std::string("missing");
      std::string values = pixels->substr(start + at.size());
      values = values.substr(0, values.find(')'));
      int r = 0, g = 0, b = 0;
      std::sscanf(values.c_str(), "%d,%d,%d", &r, &g, &b);
      return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };
    EXPECT_EQ(rgb(0, 0), "0,0,0") << type;
    EXPECT_EQ(rgb(2, 0), "30,20,10") << type;
    EXPECT_EQ(rgb(0, 1), "0,0,255") << type << ": the DIB's bottom row is the picture's";
    EXPECT_EQ(rgb(2, 1), "255,0,0") << type;
  }
  // The process's own paste still gets the DIB as it was put there.
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(dib)), GlobalSize(dib)), SmallDib());
  GlobalUnlock(dib);
  CloseClipboard();
}

TEST_F(SelectionTest, AnotherOwnerDropsOurs) {
  Copy(CF_DIB, SmallDib());
  ASSERT_NE(WaitForTarget("image/bmp").value_or("").find("image/bmp"), std::string::npos);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_EQ(Shell("echo -n theirs | xclip -i -selection clipboard"), 0);
  EXPECT_TRUE(Eventually([] { return IsClipboardFormatAvailable(CF_DIB); }, FALSE));
  EXPECT_EQ(ClipboardText(), "theirs");
}

// Plays a clipboard manager that owns CLIPBOARD_MANAGER: asked to SAVE_TARGETS, it copies the
// clipboard's text as managers do, then tells the asker it is done. The text it kept.
std::optional<std::string> KeepClipboard(Peer& manager, int timeout_ms) {
  const std::optional<XEvent> request = manager.Next(SelectionRequest, timeout_ms);
  if (!request) return std::nullopt;
  const XSelectionRequestEvent& r = request->xselectionrequest;
  EXPECT_EQ(r.target, manager.Intern("SAVE_TARGETS"));
  const Atom kept = manager.Intern("KEPT");
  XConvertSelection(manager.display(), manager.Intern("CLIPBOARD"), manager.Intern("UTF8_STRING"),
                    kept, manager.window(), r.time);
  const std::optional<XEvent> notify = manager.Next(SelectionNotify, timeout_ms);
  std::optional<std::string> text;
  if (notify && notify->xselection.property == kept) text = manager.Take(kept).second;
  XSelectionEvent done{};
  done.type = SelectionNotify;
  done.requestor = r.requestor;
  done.selection = r.selection;
  done.target = r.target;
  done.property = r.property;
  done.time = r.time;
  XSendEvent(manager.display(), r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&done));
  XFlush(manager.display());
  return text;
}

TEST_F(SelectionTest, ClipboardLeftAtExitGoesToTheManager) {
  const std::string program_path =
      VELLUMARK_BINARY_DIR "/tests/platform_x11/clipboard_exit_program";
  const auto environment =
      vellumark::testsupport::EnvironmentWithDisplay(vellumark::testsupport::UseTestDisplay());
  {
    // Without a manager the program simply ends.
    vellumark::testsupport::Program program(program_path, {"nobody keeps this"}, environment);
    EXPECT_EQ(program.WaitForExit(10000), 0) << program.Errors();
  }
  Peer manager;
  XSetSelectionOwner(manager.display(), manager.Intern("CLIPBOARD_MANAGER"), manager.window(),
                     CurrentTime);
  XSync(manager.display(), False);
  vellumark::testsupport::Program program(program_path, {"kept after exit ✓"}, environment);
  EXPECT_EQ(KeepClipboard(manager, 10000), "kept after exit ✓");
  EXPECT_EQ(program.WaitForExit(10000), 0);
  EXPECT_EQ(program.Errors(), "");
}

TEST_F(SelectionTest, AStalledRequestorHoldsNobodyUp) {
  Copy(CF_TEXT, kLarge);
  ASSERT_TRUE(
      Eventually([] { return Output("xclip -o -selection clipboard"); }, std::optional(kLarge)));
  // The peer is told the text comes in pieces, and never asks for the first one.
  Peer stalled;
  const Atom property = stalled.Intern("STALLED");
  XConvertSelection(stalled.display(), stalled.Intern("CLIPBOARD"), stalled.Intern("UTF8_STRING"),
                    property, stalled.window(), CurrentTime);
  const std::optional<XEvent> notify = stalled.Next(SelectionNotify, 5000);
  ASSERT_TRUE(notify);
  ASSERT_EQ(notify->xselection.property, property);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(stalled.display(), stalled.window(), property, 0, 1, False, AnyPropertyType,
                     &type, &format, &count, &after, &data);
  if (data) XFree(data);
  EXPECT_EQ(type, stalled.Intern("INCR"));
  // Other programs are served meanwhile, in pieces too.
  EXPECT_EQ(Output("xclip -o -selection clipboard"), kLarge);
}

TEST_F(SelectionTest, SeveralTargetsAtOnce) {
  Copy(CF_TEXT, "both");
  ASSERT_TRUE(Eventually([] { return Output("xclip -o -selection clipboard"); },
                         std::optional<std::string>("both")));
  // MULTIPLE: pairs of target and property; a target we cannot give comes back as None.
  Peer peer;
  const Atom text = peer.Intern("TEXT_HERE"), picture = peer.Intern("PICTURE_HERE");
  const long pairs[] = {static_cast<long>(peer.Intern("UTF8_STRING")), static_cast<long>(text),
                        static_cast<long>(peer.Intern("image/png")), static_cast<long>(picture)};
  const Atom list = peer.Intern("PAIRS");
  XChangeProperty(peer.display(), peer.window(), list, peer.Intern("ATOM_PAIR"), 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(pairs), 4);
  XConvertSelection(peer.display(), peer.Intern("CLIPBOARD"), peer.Intern("MULTIPLE"), list,
                    peer.window(), CurrentTime);
  const std::optional<XEvent> notify = peer.Next(SelectionNotify, 5000);
  ASSERT_TRUE(notify);
  ASSERT_EQ(notify->xselection.property, list);
  EXPECT_EQ(peer.Take(text), std::pair(peer.Intern("UTF8_STRING"), std::string("both")));

  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(peer.display(), peer.window(), list, 0, 4, False, AnyPropertyType, &type,
                     &format, &count, &after, &data);
  ASSERT_EQ(count, 4u);
  const long* answered = reinterpret_cast<const long*>(data);
  EXPECT_EQ(answered[1], static_cast<long>(text));
  EXPECT_EQ(answered[3], static_cast<long>(None)) << "no picture on the clipboard";
  XFree(data);
}

}  // namespace
