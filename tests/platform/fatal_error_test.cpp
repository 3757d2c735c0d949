/*
 * Pins down how a fatal error turns into text and how the program waits before it ends. Two table
 * tests compare the report line and the messages exactly. The flow test then reports an error
 * through a Pc on a headless host, whose driver is called back at each input point and supplies
 * the key that ends the wait. That driver has to be set before the report starts. The number text
 * test shares nothing with the others.
 */
#include <gtest/gtest.h>

#include "platform/fatal_error.h"
#include "platform/headless/headless_host.h"
#include "platform/number_text.h"
#include "platform/pc.h"

namespace platform {
namespace {

// The address is the fault site and the optional third argument, each as four upper-case hex
// digits: kDrawButton with 0xBEEF gives 0303:BEEF. Without the argument the second half is 0000.
TEST(FatalError, ReportLineIsExact) {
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
class LateKey : public headless::Driver {
 public:
  void AtInputPoint(WaitKind kind, Pc& pc, headless::HeadlessHost&) override {
    // Other waits are left out, so polls counts fatal-key polls alone.
    if (kind != WaitKind::kFatalKey) return;
    ++polls;
    if (polls == 3) pc.keyboard.PressWithoutKey();
    if (polls == 5) pc.keyboard.Press(keys::kSpace);
  }
  int polls = 0;
};

TEST(FatalError, ReportWaitsForAFreshKeyThenRestoresTheDisplay) {
  headless::HeadlessHost host;
  LateKey driver;
  host.set_driver(&driver);
  Pc pc(host);
  // Were this key kept, the wait would end on it before the driver's fifth poll.
  pc.keyboard.Press(keys::Char('q'));  // typed before the failure: discarded
  const int status =
      pc.ReportFatal(FatalError(ErrorCode::kFileNotFound, FaultSite::kDrawImageFile, 2));
  EXPECT_EQ(status, 1);
  // Five polls show that neither the early q nor the Shift at poll three ended the wait.
  EXPECT_EQ(driver.polls, 5);
  EXPECT_EQ(host.console(),
            "\nFile not found in module KWAD     at address 0301:0002\n"
            "\nHit any key to return to system\n");
  EXPECT_TRUE(host.display_left());
}

// The first column is the sign: a blank for zero and above, a minus below. Minus zero counts as
// zero, and 1e15 is still spelled out in digits with no exponent.
TEST(NumberText, BlankOrMinusThenTheDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, " 0"},         {1000, " 1000"},     {-5, "-5"},
               {12500, " 12500"}, {100000, " 100000"}, {1e15, " 1000000000000000"},
               {-0.0, " 0"}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  // These two pass int arguments, where the table passes doubles.
  EXPECT_EQ(NumberText(2), " 2");
  EXPECT_EQ(NumberText(-1), "-1");
}

}  // namespace
}  // namespace platform
