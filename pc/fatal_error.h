#pragma once
// The one path by which the program fails: a FatalError carrying the error
// number, thrown where the failure happens and caught once at the top, where
// the report is shown.
//
// The report's address "SSSS:OOOO" names where it failed: SSSS is the
// operation (a FaultSite below), OOOO a detail of it (the system's errno for
// a file that could not be opened or read, otherwise 0000).
//
// A failure caused by a file also carries the file's name, as the game asked
// for it, and the reason in words, so a host can name them beside the report
// (the report itself names neither).

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace pc {

enum class ErrorCode : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// Where a failure happened; the segment half of the report's address.
enum class FaultSite : uint16_t {
  kUnknown = 0x0000,
  kScreenGrab = 0x0401,
  kScreenCopy = 0x0402,
  kMouseCall = 0x0403,
  kPlayTone = 0x0404,
  kDrawImageFile = 0x0301,
  kLoadFont = 0x0302,
  kDrawButton = 0x0303,
  kDrawFrame = 0x0304,
  kEditLine = 0x0305,
};

// The message of an error number, as the report prints it.
std::string_view ErrorMessage(ErrorCode code);

class FatalError : public std::exception {
 public:
  FatalError(ErrorCode code, FaultSite site, uint16_t detail = 0);
  // Caused by the file `file`, for `file_reason` ("No such file or directory").
  FatalError(ErrorCode code, FaultSite site, uint16_t detail, std::string file,
             std::string file_reason);
  ErrorCode code() const { return code_; }
  FaultSite site() const { return site_; }
  uint16_t detail() const { return detail_; }
  // Both empty when no file caused the failure.
  const std::string& file() const { return file_; }
  const std::string& file_reason() const { return file_reason_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  ErrorCode code_;
  FaultSite site_;
  uint16_t detail_;
  std::string file_;
  std::string file_reason_;
  std::string what_;
};

[[noreturn]] void Fail(ErrorCode code, FaultSite site, uint16_t detail = 0);

// A file that could not be opened or read: the detail is the system's error
// number, and the reason its text (FileErrorText). With no error number there
// is no reason to give, and no file is named.
[[noreturn]] void FailOnFile(ErrorCode code, FaultSite site, std::string_view file, int os_error);

// A file whose contents the game cannot use: detail 0, the reason as given.
[[noreturn]] void FailOnFileContents(ErrorCode code, FaultSite site, std::string_view file,
                                     std::string reason);

// The system's text for an error number, except for the two that Files::Open
// gives for refusals of its own: EWOULDBLOCK (another program's lock; regular
// files never block) and EINVAL (not a regular file).
std::string FileErrorText(int os_error);

// "\n<message> in module KWAD     at address SSSS:OOOO\n"
std::string FatalReportLine(const FatalError& error);

// Printed after the report line; the key wait follows it, then a line break.
inline constexpr std::string_view kHitAnyKey = "\nHit any key to return to system";

}  // namespace pc
