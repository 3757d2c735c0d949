#include "gfx/image_file.h"

#include <array>
#include <cstddef>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/fatal_error.h"
#include "pc/files.h"
#include "pc/image_block.h"

namespace gfx {

// Failures, in the order they are checked; nothing is drawn by a failing call:
//   size < 0                                     9  Subscript out of range
//   no memory for the 4 x (size + 1) buffer      7  Out of memory
//   empty name                                  52  Bad file name or number
//   a directory of the name does not exist      76  Path not found
//   file locked by another program              70  Permission denied
//   reading refused                             75  Path/File access error
//   any other open failure (a missing file)     53  File not found
//   under 7 header bytes, a failing read        54  Bad file mode
//   N larger than the buffer                     9  Subscript out of range
//   under N data bytes                          54  Bad file mode
//   (modes 0 and 1) block off the screen,
//     width or height below 1, or more pixels
//     than the N loaded bytes hold (4 + w h > N) 5  Illegal function call
//
// N larger than the buffer is refused before any data is read: the data
// would not fit. A block that claims more pixels than were loaded is refused
// by the screen's block copy, which is handed exactly the N loaded bytes and
// so never reads past them. Mode 2 and up draw nothing and so check neither.
// The file is always closed before a failure is raised. Every failure of the
// file itself (not of the size, nor of the block's place on the screen) names
// it: the system's reason, or how short or large it is.

namespace {

using pc::ErrorCode;
using pc::FaultSite;
using pc::OpenStatus;

constexpr std::size_t kLengthOffset = 5;

[[noreturn]] void FailOpen(std::string_view name, const pc::OpenResult& opened) {
  ErrorCode code = ErrorCode::kFileNotFound;
  switch (opened.status) {
    case OpenStatus::kBadName:
      code = ErrorCode::kBadFileNameOrNumber;
      break;
    case OpenStatus::kPathNotFound:
      code = ErrorCode::kPathNotFound;
      break;
    case OpenStatus::kLocked:
      code = ErrorCode::kPermissionDenied;
      break;
    case OpenStatus::kDenied:
      code = ErrorCode::kPathFileAccessError;
      break;
    default:
      break;
  }
  pc::FailOnFile(code, FaultSite::kDrawImageFile, name, opened.os_error);
}

// Reads exactly out.size() bytes, or closes the file and fails with 54.
// `before` bytes were read already; a read stops short only at the end of the
// file, so a short one tells the file's size.
void ReadExactly(std::string_view name, pc::File& file, std::span<uint8_t> out,
                 std::size_t before) {
  const std::optional<std::size_t> got = file.Read(out);
  if (got && *got == out.size()) return;
  const int os_error = got ? 0 : file.last_error();
  file.Close();
  if (!got) {
    pc::FailOnFile(ErrorCode::kBadFileMode, FaultSite::kDrawImageFile, name, os_error);
  }
  pc::FailOnFileContents(ErrorCode::kBadFileMode, FaultSite::kDrawImageFile, name,
                         "file too short (" + std::to_string(before + *got) + " bytes, " +
                             std::to_string(before + out.size()) + " needed)");
}

}  // namespace

void DrawImageFile(pc::Pc& pc, std::string_view name, int16_t x, int16_t y, int16_t size,
                   int16_t mode) {
  if (size < 0) pc::Fail(ErrorCode::kSubscriptOutOfRange, FaultSite::kDrawImageFile);
  const std::size_t buffer_bytes = 4 * (static_cast<std::size_t>(size) + 1);
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(buffer_bytes);
  } catch (const std::bad_alloc&) {
    pc::Fail(ErrorCode::kOutOfMemory, FaultSite::kDrawImageFile);
  }

  pc::OpenResult opened = pc.files.Open(name, pc::OpenMode::kRead);
  if (opened.status != OpenStatus::kOk) FailOpen(name, opened);
  pc::File& file = opened.file;

  std::array<uint8_t, kImageHeaderBytes> header{};
  ReadExactly(name, file, header, 0);
  const std::size_t data_bytes = pc::ReadWord(header, kLengthOffset);
  if (data_bytes > buffer.size()) {
    file.Close();
    pc::FailOnFileContents(ErrorCode::kSubscriptOutOfRange, FaultSite::kDrawImageFile, name,
                           "picture data too large (" + std::to_string(data_bytes) +
                               " bytes, room for " + std::to_string(buffer.size()) + ")");
  }
  const std::span<uint8_t> data(buffer.data(), data_bytes);
  ReadExactly(name, file, data, header.size());
  file.Close();

  if (mode == 0) {
    pc.screen.Copy(x, y, data, pc::CopyAction::kCopy);
  } else if (mode == 1) {
    pc.screen.Copy(x, y, data, pc::CopyAction::kXor);
  }
}

}  // namespace gfx
