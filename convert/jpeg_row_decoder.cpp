#include "convert/jpeg_row_decoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <Magick++.h>

#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace vellumark {

namespace {

// The library gives up on a file with this many scans (a progressive file crafted to keep the
// decoder busy); so does this decoder, at the same scan.
constexpr int kMostScans = 1024;
// Bytes read from the file at a time. The decoder takes a slower path near the end of its input
// buffer, so a large one saves time; the samples do not depend on it.
constexpr std::size_t kInputBufferSize = 64 * 1024;

// Every warning and error ends the decode at once: jump back to the call that set `jump`.
struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOut(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorExit*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Level -1 is a warning (damaged data the decoder works around); higher levels only trace.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) JumpOut(info);
}

void OnProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number >= kMostScans) {
    auto* error = reinterpret_cast<ErrorExit*>(info->err);
    std::snprintf(error->message, sizeof error->message, "too many scans");
    std::longjmp(error->jump, 1);
  }
}

// The file as the decoder's input, as the library feeds it: an empty file is an error; a file
// that ends early gets an end-of-image marker after a warning (which ends this decode).
// It reads the open descriptor from its start with pread, leaving the descriptor's own offset to
// others.
struct FileSource {
  jpeg_source_mgr manager;
  int descriptor;
  off_t offset;
  bool start_of_file;
  JOCTET buffer[kInputBufferSize];
};

void StartSource(j_decompress_ptr info) {
  reinterpret_cast<FileSource*>(info->src)->start_of_file = true;
}

boolean FillBuffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<FileSource*>(info->src);
  ssize_t read;
  do {
    read = pread(source->descriptor, source->buffer, kInputBufferSize, source->offset);
  } while (read < 0 && errno == EINTR);
  if (read < 0) ERREXIT(info, JERR_FILE_READ);
  std::size_t got = static_cast<std::size_t>(read);
  source->offset += read;
  if (got == 0) {
    if (source->start_of_file) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    got = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = got;
  source->start_of_file = false;
  return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
  jpeg_source_mgr& manager = *info->src;
  if (count <= 0) return;
  while (count > static_cast<long>(manager.bytes_in_buffer)) {
    count -= static_cast<long>(manager.bytes_in_buffer);
    FillBuffer(info);
  }
  manager.next_input_byte += count;
  manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void EndSource(j_decompress_ptr) {}

}  // namespace

struct JpegRowDecoder::State {
  jpeg_decompress_struct info{};
  ErrorExit error{};
  jpeg_progress_mgr progress{};
  FileSource source{};
  bool created = false;
  std::size_t rows_read = 0;

  ~State() {
    if (created) jpeg_destroy_decompress(&info);
  }

  // Runs libjpeg-turbo calls; false when they ended in a warning or error. `work` must hold
  // nothing that needs destroying: a jump out of it skips its destructors.
  template <typename Work>
  bool Guarded(Work&& work) {
    if (setjmp(error.jump) != 0) return false;
    work();
    return true;
  }

  [[noreturn]] void Fail() const { throw JpegNotClean(error.message); }
};

JpegRowDecoder::JpegRowDecoder(int descriptor) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.source.descriptor = descriptor;
  s.source.offset = 0;
  s.source.manager.init_source = StartSource;
  s.source.manager.fill_input_buffer = FillBuffer;
  s.source.manager.skip_input_data = SkipInput;
  s.source.manager.resync_to_restart = jpeg_resync_to_restart;
  s.source.manager.term_source = EndSource;

  s.info.err = jpeg_std_error(&s.error.manager);
  s.error.manager.error_exit = JumpOut;
  s.error.manager.emit_message = OnMessage;
  s.progress.progress_monitor = OnProgress;
  const bool header = s.Guarded([&s] {
    jpeg_create_decompress(&s.info);
    s.created = true;
    // The library's limit on one memory request also caps the decoder's working memory.
    if (MagickCore::GetMaxMemoryRequest() != ~std::size_t{0}) {
      s.info.mem->max_memory_to_use = static_cast<long>(MagickCore::GetMaxMemoryRequest());
    }
    s.info.progress = &s.progress;
    s.info.src = &s.source.manager;
    // Markers are skipped: they hold metadata, which the library's own header read supplies.
    jpeg_read_header(&s.info, TRUE);
    // Everything else stays at libjpeg-turbo's defaults (slow integer DCT, fancy upsampling,
    // block smoothing, colour space from the file), as in the library's reader.
    jpeg_calc_output_dimensions(&s.info);
  });
  if (!header) s.Fail();

  const bool gray = s.info.out_color_space == JCS_GRAYSCALE && s.info.output_components == 1;
  const bool rgb = s.info.out_color_space == JCS_RGB && s.info.output_components == 3;
  if (s.info.data_precision != 8 || (!gray && !rgb)) {
    throw JpegNotClean("not an 8-bit gray or colour JPEG");
  }
  width_ = s.info.output_width;
  height_ = s.info.output_height;
  channels_ = s.info.output_components;
  if (!s.Guarded([&s] { jpeg_start_decompress(&s.info); })) s.Fail();
}

JpegRowDecoder::~JpegRowDecoder() = default;

void JpegRowDecoder::ReadRow(std::uint8_t* row) {
  State& s = *state_;
  if (s.rows_read >= height_) throw JpegNotClean("no more rows");
  JDIMENSION got = 0;
  JSAMPROW rows[1] = {row};
  if (!s.Guarded([&s, &rows, &got] { got = jpeg_read_scanlines(&s.info, rows, 1); })) s.Fail();
  if (got != 1) throw JpegNotClean("no more rows");
  ++s.rows_read;
}

void JpegRowDecoder::Finish() {
  State& s = *state_;
  std::vector<std::uint8_t> row(width_ * channels_);
  while (s.rows_read < height_) ReadRow(row.data());
  if (!s.Guarded([&s] { jpeg_finish_decompress(&s.info); })) s.Fail();
}

}  // namespace vellumark
