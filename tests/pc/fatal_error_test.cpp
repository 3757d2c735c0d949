/*
 * Follows a fatal error from where it is raised to what the user sees. FailOnFile turns a system
 * error number into a thrown FatalError, the report line is built from its code, site and detail,
 * and ReportFatal names a file to the host, writes the report and waits for a key. The headless
 * host stands in for the screen and keyboard: its driver presses keys at chosen polls, and a
 * recording subclass keeps the order of the calls. Number formatting is checked at the end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/fatal_error.h"
#include "pc/number_text.h"
#include "pc/pc.h"

namespace pc {
namespace {

TEST(FatalError, ReportLineIsExact) {
  // In the address, the site gives the part before the colon and the detail the part after it,
  // both as four hex digits: detail 2 prints as 0002. Without a detail the second part is 0000.
  const struct {
    FatalError error;
    const char* line;
  } cases[] = {
      {FatalError(ErrorCode::kIllegalFunctionCall, FaultSite::kUnknown),
       "\nIllegal function call in module KWAD     at address 0000:0000\n"},
      {FatalError(ErrorCode::kFileNotFound, FaultSite::kDrawImageFile, 2),
       "\nFile not found in module KWAD     at address 0301:0002\n"},
      {FatalError(ErrorCode::kSubscriptOutOfRange, FaultSite::kDrawButton, 0xBEEF),
       "\nSubscript out of range in module KWAD     at address 0303:BEEF\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(FatalReportLine(c.error), c.line);
}

TEST(FatalError, EveryErrorHasItsMessage) {
  const struct {
    ErrorCode code;
    const char* message;
  } cases[] = {{ErrorCode::kIllegalFunctionCall, "Illegal function call"},
               {ErrorCode::kOutOfMemory, "Out of memory"},
               {ErrorCode::kSubscriptOutOfRange, "Subscript out of range"},
               {ErrorCode::kBadFileNameOrNumber, "Bad file name or number"},
               {ErrorCode::kFileNotFound, "File not found"},
               {ErrorCode::kBadFileMode, "Bad file mode"},
               {ErrorCode::kTooManyFiles, "Too many files"},
               {ErrorCode::kPermissionDenied, "Permission denied"},
               {ErrorCode::kPathFileAccessError, "Path/File access error"},
               {ErrorCode::kPathNotFound, "Path not found"}};
  for (const auto& c : cases) EXPECT_EQ(ErrorMessage(c.code), c.message);
}

// Shift at the third fatal-key poll, which a keyboard read does not see;
// a key at the fifth.
class LateKey : public hosts::headless::Driver {
 public:
  void AtInputPoint(WaitKind kind, Pc& pc, hosts::headless::HeadlessHost&) override {
    // Other kinds of wait are not counted, so `polls` is exactly the number of times the report
    // looked for its key.
    if (kind != WaitKind::kFatalKey) return;
    ++polls;
    if (polls == 3) pc.keyboard.PressWithoutKey();
    if (polls == 5) pc.keyboard.Press(keys::kSpace);
  }
  int polls = 0;
};

TEST(FatalError, ReportWaitsForAFreshKeyThenRestoresTheDisplay) {
  hosts::headless::HeadlessHost host;
  LateKey driver;
  host.set_driver(&driver);
  Pc pc(host);
  pc.keyboard.Press(keys::Char('q'));  // typed before the failure: discarded
  // The poll count below proves two things at once. Had the waiting 'q' been accepted, the wait
  // would have ended before the fifth poll, and had Shift counted as a key, it would have ended
  // around the third.
  const int status =
      pc.ReportFatal(FatalError(ErrorCode::kFileNotFound, FaultSite::kDrawImageFile, 2));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(driver.polls, 5);
  EXPECT_EQ(host.console(),
            "\nFile not found in module KWAD     at address 0301:0002\n"
            "\nHit any key to return to system\n");
  // The display must have been left by the time ReportFatal returns.
  EXPECT_TRUE(host.display_left());
}

// Records the hook and the report's text, in the order they come.
class RecordingHost : public hosts::headless::HeadlessHost {
 public:
  void ReportFileError(std::string_view file, std::string_view reason) override {
    // The views are copied into strings because the list is read after the call, when the text
    // they point to may be gone.
    calls.push_back("file " + std::string(file) + ": " + std::string(reason));
  }
  void WriteConsole(std::string_view text) override {
    calls.push_back("console " + std::string(text));
    // Passed on to the base class so that console() still collects the full text; both the order
    // of calls and the text can then be checked.
    HeadlessHost::WriteConsole(text);
  }
  std::vector<std::string> calls;
};

TEST(FatalError, AFileAtFaultIsNamedToTheHostOnceBeforeTheReport) {
  RecordingHost host;
  pc::Pc pc(host);
  pc.RequestClose();  // no key wait
  pc.ReportFatal(pc::FatalError(pc::ErrorCode::kFileNotFound, pc::FaultSite::kDrawImageFile, 2,
                                "RED.img", "No such file or directory"));
  // An ASSERT, because the lines below index into the list. The four calls are the one file notice
  // and three console writes.
  ASSERT_EQ(host.calls.size(), 4u);
  EXPECT_EQ(host.calls[0], "file RED.img: No such file or directory");
  EXPECT_EQ(host.calls[1], "console \nFile not found in module KWAD     at address 0301:0002\n");
  // The report itself is the same with or without a file.
  EXPECT_EQ(host.console(),
            "\nFile not found in module KWAD     at address 0301:0002\n"
            "\nHit any key to return to system\n");

  RecordingHost plain;
  pc::Pc other(plain);
  other.RequestClose();
  other.ReportFatal(pc::FatalError(pc::ErrorCode::kIllegalFunctionCall, pc::FaultSite::kMouseCall));
  // rfind with start 0 can match only at the beginning, so this is a prefix test: with no file in
  // the error, the first call is already the console.
  EXPECT_EQ(plain.calls.front().rfind("console ", 0), 0u) << plain.calls.front();
}

TEST(FatalError, FailOnFileNamesTheFileWithTheSystemsReason) {
  const auto thrown = [](auto fail) -> pc::FatalError {
    try {
      fail();
    } catch (const FatalError& error) {
      return error;
    }
    ADD_FAILURE() << "nothing thrown";
    return FatalError(pc::ErrorCode::kIllegalFunctionCall, pc::FaultSite::kUnknown);
  };
  const pc::FatalError missing = thrown([] {
    FailOnFile(pc::ErrorCode::kFileNotFound, pc::FaultSite::kDrawImageFile, "RED.img", ENOENT);
  });
  // The error number becomes the detail, which is also what the report prints after the colon.
  EXPECT_EQ(missing.detail(), ENOENT);
  EXPECT_EQ(missing.file(), "RED.img");
  EXPECT_EQ(missing.file_reason(), "No such file or directory");
  // No error number, no reason to give: nothing is named.
  const pc::FatalError unknown = thrown(
      [] { FailOnFile(pc::ErrorCode::kPathNotFound, pc::FaultSite::kLoadFont, "system1.fnt", 0); });
  // A zero error number drops the file name even though one was passed, so the host would have no
  // file to be told about.
  EXPECT_EQ(unknown.detail(), 0);
  EXPECT_EQ(unknown.file(), "");
  // Files::Open's own refusals in words of their own.
  EXPECT_EQ(pc::FileErrorText(EWOULDBLOCK), "locked by another program");
  EXPECT_EQ(pc::FileErrorText(EINVAL), "not a regular file");
  EXPECT_EQ(pc::FileErrorText(EACCES), "Permission denied");
}

TEST(NumberText, BlankOrMinusThenTheDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, " 0"},         {1000, " 1000"},     {-5, "-5"},
               {12500, " 12500"}, {100000, " 100000"}, {1e15, " 1000000000000000"},
               {-0.0, " 0"}};
  // The leading blank stands where a minus would go. Negative zero gets the blank because it does
  // not compare below zero, and 1e15 is written out in full without an exponent.
  for (const auto& c : cases) EXPECT_EQ(pc::NumberText(c.value), c.text) << c.value;
  EXPECT_EQ(pc::NumberText(2), " 2");
  EXPECT_EQ(pc::NumberText(-1), "-1");
}

}  // namespace
}  // namespace pc
