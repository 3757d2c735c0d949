/*
 * Checks that a picture file is loaded and drawn at a position, and which error number ends the
 * call when that cannot be done. The tests write small files into the fixture's directory, call
 * DrawImageFile with a position, a buffer size and a mode, and then read the screen. Mode 0
 * copies, mode 1 combines by exclusive or, and the other modes tried load the file without
 * drawing. A table of failing calls shares one test body, which also checks that screen and file
 * stay as they were.
 */
#include "gfx/image_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "gfx_fixture.h"

namespace gfx_test {
namespace {

using gfx::DrawImageFile;

class ImageFileTest : public GfxTest {
 protected:
  // Every pixel of the w x h picture at (x, y) shows the pattern.
  void ExpectPatternAt(int x, int y, int w, int h) const {
    // The pattern has no zeros and changes from column to column and row to row, so a shifted or
    // skewed picture fails at some pixel, and the ASSERT stops at the first.
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        ASSERT_EQ(pc_.screen.At(x + c, y + r), PatternPixel(c, r)) << "pixel " << c << "," << r;
      }
    }
  }
  // Counts pixels that are not colour 0. As the pattern has no zeros, a 3 x 2 picture on an empty
  // screen gives exactly 6.
  int InkCount() const {
    int count = 0;
    for (uint8_t p : pc_.screen.pixels()) count += p != 0;
    return count;
  }
};

TEST_F(ImageFileTest, CopiesThePictureAndNothingElse) {
  Write("RED.img", ImageFileBytes(PatternBlock(3, 2)));
  DrawImageFile(pc_, "RED.img", 5, 6, 400, 0);
  ExpectPatternAt(5, 6, 3, 2);
  EXPECT_EQ(InkCount(), 6);
}

TEST_F(ImageFileTest, ModeZeroWritesColourZeroToo) {
  Write("BLANK.img", ImageFileBytes(ImageBlockBytes(2, 1, {0, 9})));
  // A background that is neither 0 nor 9 shows that the zero pixel was really written and that the
  // pixel to its right was left alone.
  pc_.screen.WritablePixels().fill(44);
  DrawImageFile(pc_, "BLANK.img", 10, 10, 400, 0);
  EXPECT_EQ(pc_.screen.At(10, 10), 0);
  EXPECT_EQ(pc_.screen.At(11, 10), 9);
  EXPECT_EQ(pc_.screen.At(12, 10), 44);
}

TEST_F(ImageFileTest, HeaderFieldsOtherThanLengthAndTrailingBytesPlayNoPart) {
  const Bytes block = PatternBlock(4, 3);
  Write("plain.img", ImageFileBytes(block));
  DrawImageFile(pc_, "plain.img", 20, 30, 400, 0);
  // The plain file's screen serves as the reference for the variants below.
  const pc::Screen::Pixels expected = pc_.screen.pixels();

  Bytes trailing = ImageFileBytes(block);
  trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // Data longer than the block is loaded and not drawn.
  Bytes longer_data = block;
  longer_data.insert(longer_data.end(), {7, 7, 7});
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"kind 0", ImageFileBytes(block, std::nullopt, {.kind = 0x00})},
      {"kind 0x42, segment and offset set",
       ImageFileBytes(block, std::nullopt, {0x42, 0x1234, 0xBEEF})},
      {"bytes after 7 + N", trailing},
      {"N larger than the block", ImageFileBytes(longer_data)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the picture from the previous round would still be there, and a call that drew
    // nothing would pass.
    pc_.screen.Clear();
    Write("other.img", c.file);
    DrawImageFile(pc_, "other.img", 20, 30, 400, 0);
    EXPECT_EQ(DiffCount(pc_.screen.pixels(), expected), 0);
  }
}

TEST_F(ImageFileTest, ModeOneCombinesAndTwiceRestores) {
  Write("x.img", ImageFileBytes(PatternBlock(5, 4)));
  // A varied background makes exclusive or differ from a plain copy.
  for (int i = 0; i < pc::kScreenPixels; ++i) {
    pc_.screen.WritablePixels()[i] = static_cast<uint8_t>(i * 31);
  }
  const pc::Screen::Pixels before = pc_.screen.pixels();
  DrawImageFile(pc_, "x.img", 100, 50, 400, 1);
  // Picture pixel (2, 1) lands on (102, 51), and its pattern value is 1 + (2 + 7) = 10.
  EXPECT_EQ(pc_.screen.At(102, 51), before[51 * 320 + 102] ^ PatternPixel(2, 1));
  // Exclusive or with a value other than 0 changes the pixel, so all 5 x 4 = 20 of them differ.
  EXPECT_EQ(DiffCount(pc_.screen.pixels(), before), 20);
  DrawImageFile(pc_, "x.img", 100, 50, 400, 1);
  EXPECT_EQ(DiffCount(pc_.screen.pixels(), before), 0);
}

TEST_F(ImageFileTest, OtherModesReadTheFileAndDrawNothing) {
  Write("x.img", ImageFileBytes(PatternBlock(5, 4)));
  // That the file is still read in such a mode is shown by the two mode 2 rows of the failure
  // table, which expect errors 53 and 54.
  for (int16_t mode : {int16_t{2}, int16_t{3}, int16_t{-1}, int16_t{255}}) {
    DrawImageFile(pc_, "x.img", 0, 0, 400, mode);
    EXPECT_EQ(InkCount(), 0) << "mode " << mode;
  }
  // A picture that would not fit is not checked when it is not drawn.
  DrawImageFile(pc_, "x.img", 318, 198, 400, 2);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(ImageFileTest, NamesMatchWithoutRegardToCase) {
  Write("RED.img", ImageFileBytes(PatternBlock(2, 2)));
  DrawImageFile(pc_, "red.IMG", 0, 0, 400, 0);
  ExpectPatternAt(0, 0, 2, 2);
}

TEST_F(ImageFileTest, ReadsTheFileAnewAtEveryCall) {
  Write("cell.img", ImageFileBytes(ImageBlockBytes(1, 1, {3})));
  DrawImageFile(pc_, "cell.img", 0, 0, 400, 0);
  // Same name, new contents: a picture kept from the first call would leave colour 3.
  Write("cell.img", ImageFileBytes(ImageBlockBytes(1, 1, {4})));
  DrawImageFile(pc_, "cell.img", 0, 0, 400, 0);
  EXPECT_EQ(pc_.screen.At(0, 0), 4);
}

TEST_F(ImageFileTest, CellPictureLimitsAtTheLastColumnAndRow) {
  Write("fits.img", ImageFileBytes(PatternBlock(19, 26)));
  // 301 + 19 = 320 and 174 + 26 = 200, so the last pixel is at 319,199, the corner of the screen.
  DrawImageFile(pc_, "fits.img", 301, 174, 400, 0);
  ExpectPatternAt(301, 174, 19, 26);

  Write("wide.img", ImageFileBytes(PatternBlock(20, 17)));
  pc_.screen.Clear();
  DrawImageFile(pc_, "wide.img", 300, 12, 400, 0);
  // Clears the picture that did fit, so that the ink count below speaks for the refused call
  // alone.
  pc_.screen.Clear();
  EXPECT_EQ(ErrorOf([&] { DrawImageFile(pc_, "wide.img", 301, 12, 400, 0); }), 5);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(ImageFileTest, DataThatExactlyFillsTheBufferLoads) {
  // size 1: a buffer of 8 bytes, just room for a 2 x 2 block.
  Write("x.img", ImageFileBytes(PatternBlock(2, 2)));
  // The block is 4 bytes of header and 4 pixels, together the 8 bytes the buffer holds.
  DrawImageFile(pc_, "x.img", 0, 0, 1, 0);
  ExpectPatternAt(0, 0, 2, 2);
}

// One call that must fail. The rows are filled in by position, so changing the order of the fields
// changes the meaning of the whole table.
struct FailureCase {
  const char* what;
  std::string file_name;  // written with `file` unless empty
  Bytes file;
  std::string name;  // passed to DrawImageFile
  int16_t x, y, size, mode;
  int error;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.what;
}

class ImageFileFailureTest : public ImageFileTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImageFileFailureTest, EndsWithTheErrorAndDrawsNothing) {
  const FailureCase& c = GetParam();
  if (!c.file_name.empty()) Write(c.file_name, c.file);
  // Read after the file is written and before the call, so the comparison at the end shows whether
  // the failed call altered the file.
  const Bytes before = c.file_name.empty() ? Bytes{} : ReadBytes(PathOf(c.file_name));
  EXPECT_EQ(ErrorOf([&] { DrawImageFile(pc_, c.name, c.x, c.y, c.size, c.mode); }), c.error);
  EXPECT_EQ(InkCount(), 0);
  if (!c.file_name.empty()) {
    EXPECT_EQ(ReadBytes(PathOf(c.file_name)), before);
  }
}

// Keeps the first `keep` bytes. A larger `keep` than the length would pad with zeros instead of
// cutting.
Bytes Cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

const Bytes kGood = ImageFileBytes(PatternBlock(4, 4));  // N = 20

// Error 54 stands for a file that ends before its 7-byte header or its N data bytes do: 7 + 19 is
// one byte short of kGood's 27. Error 9 is for a size below 0 or a buffer smaller than N. Error 5
// covers blocks and positions that cannot be drawn: N = 19 leaves 15 bytes for 16 pixels, and a
// 4-wide picture at x = 317 would end at column 320.
INSTANTIATE_TEST_SUITE_P(
    Rows, ImageFileFailureTest,
    ::testing::Values(
        FailureCase{"size below 0", "a.img", kGood, "a.img", 0, 0, -1, 0, 9},
        FailureCase{"empty name", "", {}, "", 0, 0, 400, 0, 52},
        FailureCase{"missing directory", "", {}, "nodir/a.img", 0, 0, 400, 0, 76},
        FailureCase{"missing file", "", {}, "a.img", 0, 0, 400, 0, 53},
        FailureCase{"missing file, mode 2", "", {}, "a.img", 0, 0, 400, 2, 53},
        FailureCase{"6-byte file", "a.img", Cut(kGood, 6), "a.img", 0, 0, 400, 0, 54},
        FailureCase{"empty file", "a.img", {}, "a.img", 0, 0, 400, 0, 54},
        FailureCase{"cut short inside the data", "a.img", Cut(kGood, 7 + 19), "a.img", 0, 0, 400, 0,
                    54},
        FailureCase{"cut short, mode 2", "a.img", Cut(kGood, 7 + 10), "a.img", 0, 0, 400, 2, 54},
        FailureCase{"N larger than the buffer", "a.img", kGood, "a.img", 0, 0, 3, 0, 9},
        FailureCase{"block claims more pixels than N", "a.img",
                    ImageFileBytes(PatternBlock(4, 4), 19), "a.img", 0, 0, 400, 0, 5},
        FailureCase{"N too short for the block header", "a.img",
                    ImageFileBytes(PatternBlock(4, 4), 3), "a.img", 0, 0, 400, 1, 5},
        FailureCase{"picture off the right edge", "a.img", kGood, "a.img", 317, 0, 400, 0, 5},
        FailureCase{"picture off the bottom", "a.img", kGood, "a.img", 0, 197, 400, 0, 5},
        FailureCase{"negative x", "a.img", kGood, "a.img", -1, 0, 400, 1, 5},
        FailureCase{"negative y", "a.img", kGood, "a.img", 0, -1, 400, 0, 5},
        FailureCase{"width 0 (width field 7)", "a.img", ImageFileBytes(Bytes{7, 0, 1, 0, 5, 5, 5}),
                    "a.img", 0, 0, 400, 0, 5},
        FailureCase{"height 0", "a.img", ImageFileBytes(ImageBlockBytes(3, 0, {})), "a.img", 0, 0,
                    400, 0, 5}),
    [](const auto& row) {
      // GoogleTest accepts letters, digits and underscores in these names and needs them to be
      // unique, so two descriptions must not differ in punctuation alone. "6-byte file" becomes
      // "6_byte_file".
      std::string name = row.param.what;
      for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(ImageFileTest, ADirectoryOfThatNameIsAnAccessError) {
  std::filesystem::create_directory(PathOf("dir.img"));
  EXPECT_EQ(ErrorOf([&] { DrawImageFile(pc_, "dir.img", 0, 0, 400, 0); }), 75);
}

TEST_F(ImageFileTest, AFileLockedByAnotherProgramIsPermissionDenied) {
  Write("a.img", kGood);
  const int holder = ::open(PathOf("a.img").c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  // A flock lock belongs to this one opening of the file, so it can stand in the way of another
  // opening in the same process; no second program is needed.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(ErrorOf([&] { DrawImageFile(pc_, "a.img", 0, 0, 400, 0); }), 70);
  ::close(holder);
  // With the holder closed the lock is gone and the same call must return, which shows that the
  // lock was the cause.
  DrawImageFile(pc_, "a.img", 0, 0, 400, 0);
}

TEST_F(ImageFileTest, AnUnreadableFileIsAnAccessError) {
  Write("a.img", kGood);
  ::chmod(PathOf("a.img").c_str(), 0);
  // File permissions do not stop root, so the call would succeed there. Run as root, the inner
  // EXPECT fails in the child and reaches this test through the exit status.
  AsOrdinaryUser(
      [&] { EXPECT_EQ(ErrorOf([&] { DrawImageFile(pc_, "a.img", 0, 0, 400, 0); }), 75); });
}

}  // namespace
}  // namespace gfx_test
