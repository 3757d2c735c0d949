/*
 * Builds and throws the program's fatal errors and words them for people. The Fail functions
 * differ in what they attach: a bare detail, a system error number with its text, or a reason the
 * caller supplies. The same code, site and detail then feed both what() and the longer report
 * line.
 */
#include "pc/fatal_error.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace pc {

std::string_view ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::kIllegalFunctionCall:
      return "Illegal function call";
    case ErrorCode::kOutOfMemory:
      return "Out of memory";
    case ErrorCode::kSubscriptOutOfRange:
      return "Subscript out of range";
    case ErrorCode::kBadFileNameOrNumber:
      return "Bad file name or number";
    case ErrorCode::kFileNotFound:
      return "File not found";
    case ErrorCode::kBadFileMode:
      return "Bad file mode";
    case ErrorCode::kTooManyFiles:
      return "Too many files";
    case ErrorCode::kPermissionDenied:
      return "Permission denied";
    case ErrorCode::kPathFileAccessError:
      return "Path/File access error";
    case ErrorCode::kPathNotFound:
      return "Path not found";
  }
  // Reached only by a value outside the enumerators; with no default case, a compiler can warn
  // when a new one lacks its message.
  return "Unprintable error";
}

namespace {

// kFileNotFound at kLoadFont with detail 2 reads "File not found at 0302:0002".
std::string Describe(ErrorCode code, FaultSite site, uint16_t detail) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", static_cast<unsigned>(site),
                static_cast<unsigned>(detail));
  std::string text(ErrorMessage(code));
  text += " at ";
  text += address;
  return text;
}

}  // namespace

FatalError::FatalError(ErrorCode code, FaultSite site, uint16_t detail)
    : code_(code), site_(site), detail_(detail), what_(Describe(code, site, detail)) {}

// The delegated constructor has already built what_, so what() never names the file; callers get
// it from file() and file_reason().
FatalError::FatalError(ErrorCode code, FaultSite site, uint16_t detail, std::string file,
                       std::string file_reason)
    : FatalError(code, site, detail) {
  file_ = std::move(file);
  file_reason_ = std::move(file_reason);
}

void Fail(ErrorCode code, FaultSite site, uint16_t detail) {
  throw FatalError(code, site, detail);
}

void FailOnFile(ErrorCode code, FaultSite site, std::string_view file, int os_error) {
  const auto detail = static_cast<uint16_t>(os_error);
  // Even when no file is named, the detail still carries the error number, so the report's address
  // is the same either way.
  if (os_error == 0 || file.empty()) throw FatalError(code, site, detail);
  throw FatalError(code, site, detail, std::string(file), FileErrorText(os_error));
}

void FailOnFileContents(ErrorCode code, FaultSite site, std::string_view file, std::string reason) {
  throw FatalError(code, site, 0, std::string(file), std::move(reason));
}

// These two are caught before the system's own wording, which would speak of a busy resource or a
// bad argument and tell the player little.
std::string FileErrorText(int os_error) {
  if (os_error == EWOULDBLOCK) return "locked by another program";
  if (os_error == EINVAL) return "not a regular file";
  return std::generic_category().message(os_error);
}

std::string FatalReportLine(const FatalError& error) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", static_cast<unsigned>(error.site()),
                static_cast<unsigned>(error.detail()));
  std::string line = "\n";
  line += ErrorMessage(error.code());
  line += " in module KWAD     at address ";
  line += address;
  line += "\n";
  return line;
}

}  // namespace pc
