// The V4L2 driver against a scripted device: which nodes count as cameras, the format it
// picks, YUYV frames passed on as they are and MJPEG frames decoded (both made here), frames
// cut short, the errors of a missing, busy, silent or unplugged device, and a device that
// comes back.
#include <Magick++.h>

#include <cerrno>
#include <map>

#include "capture_test_support.h"
#include "platform/capture/v4l2_driver.h"

namespace {

using namespace capture_test;
using namespace platform::capture;

// Runs the V4L2 driver without hardware. A test fills in a DeviceScript, Driver builds a driver
// whose device factory returns ScriptedDevice objects, and these answer each call from the script
// and count or record what the driver did. Test and devices share the one script, so a test can
// change errors or frames between calls and the driver meets the change at its next call. Codes,
// sizes and the current format have to be set before Connect, and frames before a read that is
// meant to succeed.
struct DeviceScript {
  VideoCapabilities caps{"Scripted Webcam", "uvcvideo", (6 << 16) | (1 << 8) | 5, true};
  int open_error = 0;
  std::vector<std::uint32_t> codes;
  std::map<std::uint32_t, std::vector<FrameSize>> sizes;
  PixelFormat current;
  int set_error = 0;
  std::uint32_t line_padding = 0;  // bytes the device adds to each line of packed YUV
  std::vector<std::vector<BYTE>> frames;
  long read_error = 0;  // -errno
  // What the driver did.
  std::vector<PixelFormat> formats_set;
  int opens = 0, closes = 0;
};

// Nearly all state lives in the shared script; only the position in the frame list belongs to the
// device object, so a newly made device starts again at the first frame.
class ScriptedDevice : public VideoDevice {
 public:
  explicit ScriptedDevice(std::shared_ptr<DeviceScript> script) : s_(std::move(script)) {}
  int Open() override {
    // Counted before the error is returned, so failed attempts are included in opens.
    ++s_->opens;
    return s_->open_error;
  }
  void Close() override { ++s_->closes; }
  int QueryCapabilities(VideoCapabilities* out) override {
    *out = s_->caps;
    return 0;
  }
  std::vector<std::uint32_t> PixelCodes() override { return s_->codes; }
  // A code the script has no sizes for yields an empty list, because the map's operator[] inserts
  // one.
  std::vector<FrameSize> FrameSizes(std::uint32_t code) override { return s_->sizes[code]; }
  int GetFormat(PixelFormat* out) override {
    *out = s_->current;
    return 0;
  }
  int SetFormat(PixelFormat* f) override {
    // A refused format leaves both the record and the current format as they were.
    if (s_->set_error) return s_->set_error;
    // Recorded before the line and image sizes are filled in, so formats_set holds what the driver
    // asked for, not what the device answered.
    s_->formats_set.push_back(*f);
    // For YUYV at 2 × 2 with 4 bytes of padding a line takes 2 * 2 + 4 = 8 bytes and the image 16.
    // Other codes report no line length, and an image size of three bytes per pixel.
    f->bytes_per_line = f->code == kPixelYuyv ? f->width * 2 + s_->line_padding : 0;
    f->size_image = f->code == kPixelYuyv ? f->bytes_per_line * f->height : f->width * f->height * 3;
    s_->current = *f;
    return 0;
  }
  long ReadFrame(BYTE* buffer, std::size_t size, int) override {
    // A scripted error comes back at once and the timeout argument is ignored, so the
    // silent-device case costs no waiting. It also comes before the frame lookup, which needs at
    // least one frame for its modulo.
    if (s_->read_error) return s_->read_error;
    // Frames repeat in a cycle: a script with one frame delivers it at every read.
    const std::vector<BYTE>& frame = s_->frames.at(next_++ % s_->frames.size());
    const std::size_t n = std::min(size, frame.size());
    std::copy(frame.begin(), frame.begin() + static_cast<long>(n), buffer);
    return static_cast<long>(n);
  }

 private:
  std::shared_ptr<DeviceScript> s_;
  std::size_t next_ = 0;
};

// The factory captures the shared pointer by value, so the script outlives any device made from
// it, and it checks that the driver opens the path it was given.
std::shared_ptr<CaptureDriver> Driver(const std::shared_ptr<DeviceScript>& script) {
  VideoCapabilities caps = script->caps;
  return MakeV4l2Driver({"/dev/video7", caps}, [script](const std::string& path) {
    EXPECT_EQ(path, "/dev/video7");
    return std::make_unique<ScriptedDevice>(script);
  });
}

// A JPEG of `width` × `height`: the left half red, the right half blue.
std::vector<BYTE> TwoColourJpeg(int width, int height) {
  // The image starts all blue and the rectangle covers the left half. Its corners are inclusive,
  // hence the - 1: at width 16 it fills columns 0 to 7.
  Magick::Image image(Magick::Geometry(width, height), Magick::Color("blue"));
  image.fillColor(Magick::Color("red"));
  image.draw(Magick::DrawableRectangle(0, 0, width / 2 - 1, height - 1));
  image.quality(90);
  image.magick("JPEG");
  Magick::Blob blob;
  image.write(&blob);
  const auto* data = static_cast<const BYTE*>(blob.data());
  return std::vector<BYTE>(data, data + blob.length());
}

class V4l2DriverTest : public CaptureTest {};

TEST_F(V4l2DriverTest, ScanKeepsOnlyVideoCaptureNodes) {
  std::map<std::string, VideoCapabilities> nodes;
  nodes["/dev/video0"] = {"Cam", "uvcvideo", 0, true};
  nodes["/dev/video1"] = {"Cam", "uvcvideo", 0, false, false, false, true};  // metadata
  nodes["/dev/video2"] = {"Loop", "v4l2loopback", 0, true, true};            // output side
  nodes["/dev/video3"] = {"Codec", "hantro", 0, true, false, true};          // memory to memory
  nodes["/dev/video5"] = {"Second", "uvcvideo", 0, true};
  const auto probe = [&](const std::string& path, VideoCapabilities* out) {
    // These two paths have no entry in nodes, so they must return before the lookup, where at()
    // would throw.
    if (path == "/dev/video4") return EACCES;
    if (path == "/dev/video6") return EBUSY;
    *out = nodes.at(path);
    return 0;
  };
  const auto found = ScanVideoDevices({"/dev/video0", "/dev/video1", "/dev/video2", "/dev/video3",
                                       "/dev/video4", "/dev/video5", "/dev/video6"},
                                      probe);
  // Three of seven remain, in the order given. The capture flag alone is not enough, since video2
  // and video3 have it too, and of the two probe errors only EBUSY keeps a node in the list.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].path, "/dev/video0");
  EXPECT_EQ(found[1].path, "/dev/video5");
  EXPECT_EQ(found[1].capabilities.card, "Second");
  // Held open alone by another program: still listed, and connecting it will say it is busy.
  EXPECT_EQ(found[2].path, "/dev/video6");
}

TEST_F(V4l2DriverTest, YuyvFramesPassAsYuy2WithoutTheDevicesPadding) {
  auto script = std::make_shared<DeviceScript>();
  script->codes = {kPixelMjpeg, kPixelYuyv};
  script->sizes[kPixelYuyv] = {{2, 2}, {640, 480}};
  script->current = {kPixelYuyv, 2, 2};
  script->line_padding = 4;
  // Top row red, bottom row blue, each line followed by 4 bytes of padding.
  script->frames = {{81, 90, 81, 240, 0xEE, 0xEE, 0xEE, 0xEE, 41, 240, 41, 110, 0xEE, 0xEE, 0xEE, 0xEE}};
  auto driver = Driver(script);
  EXPECT_EQ(driver->Name(), "Scripted Webcam");
  EXPECT_EQ(driver->Version(), "uvcvideo 6.1.5");
  ASSERT_TRUE(driver->Connect().ok());
  const FrameFormat format = driver->Format();
  EXPECT_EQ(format.header.biCompression, kFourCCYuy2);
  EXPECT_EQ(format.header.biBitCount, 16);
  EXPECT_EQ(format.header.biWidth, 2);
  // Two pixels of 2 bytes in two rows make 8 bytes, although the device delivers 16 with its
  // padding.
  EXPECT_EQ(format.header.biSizeImage, 8u);
  std::vector<BYTE> frame;
  ASSERT_TRUE(driver->CaptureFrame(frame).ok());
  // The rows stay in the device's order, top row first, unlike the bottom-up RGB rows made from
  // MJPEG.
  EXPECT_EQ(frame, (std::vector<BYTE>{81, 90, 81, 240, 41, 240, 41, 110}));
  EXPECT_EQ(driver->FrameSizes(), (std::vector<FrameSize>{{2, 2}, {640, 480}}));

  // Through a capture window, the copy decodes it.
  InstallCaptureDriver(0, driver);
  // The driver was connected directly above; it is released here so that the window makes its own
  // connection.
  driver->Disconnect();
  capture_test::CaptureWindow w;
  ASSERT_TRUE(w.Send(WM_CAP_DRIVER_CONNECT, 0));
  ASSERT_TRUE(w.Send(WM_CAP_EDIT_COPY));
  const ClipboardDib dib = ReadClipboardDib();
  ASSERT_TRUE(dib.present);
  // Converting YUV to RGB rounds, so the colours are compared with a tolerance of 2.
  EXPECT_NEAR(GetRValue(dib.rows[0][0]), 255, 2);
  EXPECT_NEAR(GetBValue(dib.rows[1][1]), 255, 2);
  EXPECT_NEAR(GetRValue(dib.rows[1][1]), 0, 2);
}

TEST_F(V4l2DriverTest, MjpegFramesAreDecodedToBottomUpRgbRows) {
  auto script = std::make_shared<DeviceScript>();
  script->codes = {kPixelMjpeg};
  script->sizes[kPixelMjpeg] = {{16, 8}};
  script->current = {kPixelMjpeg, 16, 8};
  script->frames = {TwoColourJpeg(16, 8)};
  auto driver = Driver(script);
  ASSERT_TRUE(driver->Connect().ok());
  const FrameFormat format = driver->Format();
  EXPECT_EQ(format.header.biCompression, BI_RGB);
  EXPECT_EQ(format.header.biBitCount, 24);
  EXPECT_EQ(format.header.biHeight, 8);
  // 16 pixels of 3 bytes make 48, already a multiple of 4, so the rows need no padding.
  EXPECT_EQ(format.header.biSizeImage, 48u * 8);
  std::vector<BYTE> frame;
  ASSERT_TRUE(driver->CaptureFrame(frame).ok());
  ASSERT_EQ(frame.size(), 48u * 8);
  // Blue, green, red at the top row's (stored last) left and right ends.
  const BYTE* top = frame.data() + 7 * 48;
  // JPEG is lossy, so the channels are held to bounds, not exact values. Offset 2 is the red byte
  // of the first pixel, and 15 * 3 the blue byte of the last.
  EXPECT_GT(top[2], 200);
  EXPECT_LT(top[0], 60);
  EXPECT_GT(top[15 * 3], 200);
  EXPECT_LT(top[15 * 3 + 2], 60);

  // A damaged frame is an error with libv4lconvert's reason, not a picture.
  script->frames = {{0xFF, 0xD8, 0x00, 0x01}};
  const DriverResult damaged = driver->CaptureFrame(frame);
  EXPECT_EQ(damaged.error, IDS_CAP_DRIVER_ERROR);
  EXPECT_NE(damaged.text.find("/dev/video7"), std::string::npos);
}

TEST_F(V4l2DriverTest, PacketYuvIsPreferredAndSizesFollowTheDevice) {
  auto script = std::make_shared<DeviceScript>();
  script->codes = {kPixelMjpeg, kPixelUyvy, kPixelYuyv};
  script->current = {kPixelMjpeg, 1280, 720};  // another program left it at MJPEG
  script->sizes[kPixelYuyv] = {{320, 240}, {640, 480}};
  auto driver = Driver(script);
  ASSERT_TRUE(driver->Connect().ok());
  ASSERT_FALSE(script->formats_set.empty());
  // YUYV wins although the device lists it last, behind MJPEG and the other packed code. The
  // current 1280 × 720 is not among its sizes, so the driver takes the first one listed.
  EXPECT_EQ(script->formats_set.back().code, kPixelYuyv);
  EXPECT_EQ(script->formats_set.back().width, 320) << "the first size the device lists";
  ASSERT_TRUE(driver->SetFrameSize({640, 480}).ok());
  EXPECT_EQ(driver->Format().header.biWidth, 640);
  EXPECT_EQ(driver->Format().header.biSizeImage, 640u * 480 * 2);
  driver->Disconnect();
  EXPECT_EQ(script->closes, 1);
}

// Each case breaks one step. The connects field says where the error must appear: false means
// Connect itself fails, true means it succeeds and the first CaptureFrame reports it.
TEST_F(V4l2DriverTest, MissingBusySilentAndUnreadableDevicesSayWhy) {
  struct Case {
    const char* name;
    int open_error;
    int set_error;
    long read_error;
    std::vector<std::uint32_t> codes;
    bool connects;
    int error;
    const char* words;
  };
  // Open and format errors are positive errno values, while read errors are negative because
  // ReadFrame otherwise returns a byte count. The busy case opens without trouble and is refused
  // only when the format is set.
  const Case cases[] = {
      {"missing", ENOENT, 0, 0, {kPixelYuyv}, false, IDS_CAP_VIDEO_OPEN_ERROR, "No such file"},
      {"busy", 0, EBUSY, 0, {kPixelYuyv}, false, IDS_CAP_VIDEO_OPEN_ERROR, "busy"},
      {"no usable format", 0, 0, 0, {PixelCode('H', '2', '6', '4')}, false, IDS_CAP_DRIVER_ERROR,
       "no picture format"},
      {"silent", 0, 0, -ETIMEDOUT, {kPixelYuyv}, true, IDS_CAP_NO_FRAME_CAP_ERROR, "no frame within"},
      {"streamed by another", 0, 0, -EBUSY, {kPixelYuyv}, true, IDS_CAP_VIDEO_OPEN_ERROR, "busy"},
      {"unplugged", 0, 0, -ENODEV, {kPixelYuyv}, true, IDS_CAP_NO_FRAME_CAP_ERROR, "disconnected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = std::make_shared<DeviceScript>();
    script->open_error = c.open_error;
    script->set_error = c.set_error;
    script->read_error = c.read_error;
    script->codes = c.codes;
    auto driver = Driver(script);
    DriverResult result = driver->Connect();
    EXPECT_EQ(result.ok(), c.connects);
    if (c.connects) {
      std::vector<BYTE> frame;
      result = driver->CaptureFrame(frame);
    }
    EXPECT_EQ(result.error, c.error);
    EXPECT_NE(result.text.find(c.words), std::string::npos) << result.text;
    EXPECT_NE(result.text.find("/dev/video7"), std::string::npos) << result.text;
    if (!c.connects) {
      // Since failed opens are counted too, the missing device also has to see a Close.
      EXPECT_EQ(script->closes, script->opens) << "a failed connect closes the device";
    }
  }
}

TEST_F(V4l2DriverTest, AnUnpluggedDeviceIsOpenedAgainAtTheNextGrab) {
  auto script = std::make_shared<DeviceScript>();
  script->codes = {kPixelYuyv};
  script->current = {kPixelYuyv, 2, 1};
  script->frames = {{81, 90, 81, 240}};
  auto driver = Driver(script);
  ASSERT_TRUE(driver->Connect().ok());
  std::vector<BYTE> frame;
  script->read_error = -ENODEV;
  EXPECT_NE(driver->CaptureFrame(frame).text.find("disconnected"), std::string::npos);
  EXPECT_EQ(script->closes, 1) << "an unplugged device is closed at once";
  // Still away: the node is gone.
  script->read_error = 0;
  script->open_error = ENOENT;
  // The failed reopening still reports the disconnection, not the ENOENT behind it.
  EXPECT_NE(driver->CaptureFrame(frame).text.find("disconnected"), std::string::npos);
  // Back: opened again with the same format.
  script->open_error = 0;
  // Cleared so that the count below covers the reopening alone.
  script->formats_set.clear();
  ASSERT_TRUE(driver->CaptureFrame(frame).ok());
  EXPECT_EQ(frame, (std::vector<BYTE>{81, 90, 81, 240}));
  ASSERT_EQ(script->formats_set.size(), 1u);
  EXPECT_EQ(script->formats_set[0].width, 2);
  driver->Disconnect();
  // The opens are the connect, the failed retry and the retry that worked; the closes are the one
  // at unplugging and the final Disconnect.
  EXPECT_EQ(script->opens, 3);
  EXPECT_EQ(script->closes, 2);
}

TEST_F(V4l2DriverTest, SizesOnlyMjpegOffersAreTakenInMjpeg) {
  auto script = std::make_shared<DeviceScript>();
  script->codes = {kPixelMjpeg, kPixelYuyv};
  script->sizes[kPixelYuyv] = {{16, 8}};
  script->sizes[kPixelMjpeg] = {{16, 8}, {32, 16}};
  script->current = {kPixelYuyv, 16, 8};
  script->frames = {TwoColourJpeg(32, 16)};
  auto driver = Driver(script);
  ASSERT_TRUE(driver->Connect().ok());
  // The list joins the sizes of both formats, and 16 × 8, which both offer, appears once.
  EXPECT_EQ(driver->FrameSizes(), (std::vector<FrameSize>{{16, 8}, {32, 16}}));
  ASSERT_TRUE(driver->SetFrameSize({32, 16}).ok());
  EXPECT_EQ(script->formats_set.back().code, kPixelMjpeg);
  EXPECT_EQ(driver->Format().header.biCompression, BI_RGB);
  EXPECT_EQ(driver->Format().header.biWidth, 32);
  std::vector<BYTE> frame;
  ASSERT_TRUE(driver->CaptureFrame(frame).ok());
  // 32 pixels of 3 bytes make rows of 96 bytes, so the size shows a decoded picture and not the
  // JPEG data.
  EXPECT_EQ(frame.size(), 96u * 16);
  // Back to a size that YUYV offers: YUYV again.
  ASSERT_TRUE(driver->SetFrameSize({16, 8}).ok());
  EXPECT_EQ(script->formats_set.back().code, kPixelYuyv);
  EXPECT_EQ(driver->Format().header.biCompression, kFourCCYuy2);
}

// A frame cut short is an error (the next frame is tried first), never a picture with a
// missing part: JPEG decoders fill what is missing and only warn.
TEST_F(V4l2DriverTest, FramesCutShortAreNotPictures) {
  const std::vector<BYTE> jpeg = TwoColourJpeg(16, 8);
  struct Case {
    const char* name;
    std::uint32_t code;
    std::vector<BYTE> cut;
  };
  // The JPEG keeps its first two thirds. The YUYV frame should have 16 * 2 * 8 = 256 bytes and has
  // 254, so even one missing pixel counts as damage.
  const Case cases[] = {
      {"MJPEG", kPixelMjpeg, std::vector<BYTE>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3))},
      {"YUYV", kPixelYuyv, std::vector<BYTE>(16 * 2 * 8 - 2, 128)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = std::make_shared<DeviceScript>();
    script->codes = {c.code};
    script->current = {c.code, 16, 8};
    // With only the cut frame in the cycle, trying the next one meets the same damage, and the
    // error has to come out.
    script->frames = {c.cut};
    auto driver = Driver(script);
    ASSERT_TRUE(driver->Connect().ok());
    std::vector<BYTE> frame;
    const DriverResult cut = driver->CaptureFrame(frame);
    EXPECT_EQ(cut.error, IDS_CAP_DRIVER_ERROR);
    EXPECT_NE(cut.text.find("damaged"), std::string::npos) << cut.text;
    // One cut frame among whole ones is passed over.
    script->frames = {c.cut, c.code == kPixelMjpeg ? jpeg : std::vector<BYTE>(16 * 2 * 8, 128)};
    // The device's position carries over from the failed grab, so either frame may be read first.
    // As they alternate, a whole one is at most one read away.
    EXPECT_TRUE(driver->CaptureFrame(frame).ok());
  }
}

}  // namespace
