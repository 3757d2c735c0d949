#include "gfx/font.h"

#include <cerrno>
#include <optional>
#include <span>
#include <string>

#include "pc/fatal_error.h"
#include "pc/files.h"

namespace gfx {

namespace {

using pc::ErrorCode;
using pc::FaultSite;
using pc::OpenMode;
using pc::OpenStatus;

[[noreturn]] void FailOpen(const pc::OpenResult& opened) {
  ErrorCode code = ErrorCode::kPathFileAccessError;
  switch (opened.status) {
    case OpenStatus::kPathNotFound:
      code = ErrorCode::kPathNotFound;
      break;
    case OpenStatus::kLocked:
      code = ErrorCode::kPermissionDenied;
      break;
    case OpenStatus::kNoRoom:
      code = ErrorCode::kTooManyFiles;
      break;
    default:
      break;
  }
  pc::FailOnFile(code, FaultSite::kLoadFont, kFontFileName, opened.os_error);
}

// Files::Open refuses a directory (EISDIR) and anything else that is not a
// regular file (EINVAL) for what the file is, which no other mode changes.
bool RefusedForWhatItIs(const pc::OpenResult& opened) {
  return opened.status == OpenStatus::kDenied &&
         (opened.os_error == EISDIR || opened.os_error == EINVAL);
}

// Read-write first; where access is refused, write-only, then read-only; a
// missing file is created empty. A write-only handle opens but cannot be
// read, which the read below reports; `refused_error` keeps why read-write
// was refused, the true reason of that failure (the read's own, EBADF, says
// nothing of the file). A FIFO or a device is refused at once: a write-only
// try would only say what a FIFO without a reader says (ENXIO).
pc::OpenResult OpenFontFile(const pc::Files& files, int& refused_error) {
  pc::OpenResult opened = files.Open(kFontFileName, OpenMode::kReadWrite);
  refused_error = 0;
  if (opened.status == OpenStatus::kDenied && !RefusedForWhatItIs(opened)) {
    refused_error = opened.os_error;
    opened = files.Open(kFontFileName, OpenMode::kWrite);
    if (opened.status == OpenStatus::kDenied) opened = files.Open(kFontFileName, OpenMode::kRead);
  }
  if (opened.status == OpenStatus::kNotFound) {
    opened = files.Open(kFontFileName, OpenMode::kCreate);
  }
  return opened;
}

}  // namespace

void LoadFont(pc::Pc& pc, FontTable& font) {
  int refused_error = 0;
  pc::OpenResult opened = OpenFontFile(pc.files, refused_error);
  if (opened.status != OpenStatus::kOk) FailOpen(opened);

  // A short file fills only the start, and is no failure; bytes after the
  // table are never read.
  font.fill(0);
  const std::optional<std::size_t> got = opened.file.Read(std::span<uint8_t>(font));
  if (!got) {
    const int os_error = opened.file.last_error();
    opened.file.Close();
    font.fill(0);
    const auto detail = static_cast<uint16_t>(os_error);
    const int reason_error = os_error == EBADF && refused_error != 0 ? refused_error : os_error;
    throw pc::FatalError(ErrorCode::kPathFileAccessError, FaultSite::kLoadFont, detail,
                         std::string(kFontFileName), pc::FileErrorText(reason_error));
  }
  opened.file.Close();
}

void DrawText(pc::Screen& screen, const FontTable& font, std::string_view text, int16_t& x,
              int16_t y, int16_t colour, int16_t /*fifth: unused*/, int16_t scale) {
  const int advance_px = 5 + 5 * static_cast<int>(scale);
  for (const char ch : text) {
    const int glyph = kGlyphBytes * static_cast<uint8_t>(ch);
    for (int r = 0; r < kGlyphHeight; ++r) {
      for (int c = 0; c < kGlyphWidth; ++c) {
        if (font[glyph + kGlyphWidth * r + c] == 0) continue;
        if (scale == 0) {
          screen.Plot(x + c, y + r, colour);
        } else if (scale == 1) {
          const int left = x + 2 * c;
          const int top = y + 2 * r;
          screen.Line(left, top, left + 1, top + 1, colour, pc::LineKind::kFilledBox);
        }
      }
    }
    // 16-bit arithmetic: the caller's x wraps as a 16-bit register would.
    x = static_cast<int16_t>(static_cast<uint16_t>(x + advance_px));
  }
}

}  // namespace gfx
