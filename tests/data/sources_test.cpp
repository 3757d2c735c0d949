// The text sources of pictures and font: what a sound source turns into, and
// the message (file and line) for each way a source can be broken.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"
#include "tools/make_data/data_set.h"
#include "tools/make_data/font_source.h"
#include "tools/make_data/image_file_codec.h"
#include "tools/make_data/picture_source.h"

namespace {

using make_data::ParseFontSource;
using make_data::ParsePictureSource;

// The fixture mixes what the parser must tolerate: comment lines, trailing comments, blank lines
// and both LF and CRLF endings. It also gives '#' two roles. It starts a comment in the header,
// yet it can be a legend character, and a pixel row may begin with it without being dropped.
TEST(PictureSource, LegendMapsCharactersRowByRow) {
  const make_data::PictureResult result = ParsePictureSource(
      "# a test picture\r\n"
      "\n"
      "size 3 2   # three by two\n"
      "legend . 0\n"
      "legend # 255\n"
      "legend r 40  # red\n"
      "pixels\n"
      "#.r\n"
      "r#.\r\n"
      "\n",
      "t.pic.txt");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.picture.width, 3);
  EXPECT_EQ(result.picture.height, 2);
  // Row 1 `#.r` gives 255, 0, 40 and row 2 `r#.` gives 40, 255, 0, so the pixels are stored row by
  // row from the top, with no trace of the CR that ends row 2.
  EXPECT_EQ(result.picture.pixels, (std::vector<uint8_t>{255, 0, 40, 40, 255, 0}));
  // After the marker byte and four zeros come little-endian words: the data length 10 (4 bytes of
  // size fields plus 6 pixels), the width times 8 (3 * 8 = 24) and the height 2. The pixels
  // follow, one byte each.
  EXPECT_EQ(make_data::EncodeImageFile(result.picture),
            (std::vector<uint8_t>{0xFD, 0, 0, 0, 0, 10, 0, 24, 0, 2, 0, 255, 0, 40, 40, 255, 0}));
}

TEST(PictureSource, BrokenSourcesNameFileAndLine) {
  const std::string head = "size 3 2\nlegend . 0\nlegend x 7\npixels\n";
  const struct {
    const char* what;
    std::string text;
    const char* message;  // the whole expected "FILE:LINE: ..." prefix
  } cases[] = {
      {"row too short", head + "...\n..\n", "b.pic.txt:6: row 2 has 2 characters, expected 3"},
      {"row too long", head + "....\n...\n", "b.pic.txt:5: row 1 has 4 characters"},
      {"unknown character", head + "...\n.y.\n", "b.pic.txt:6: character 'y' in column 2"},
      {"missing rows", head + "...\n", "b.pic.txt:5: the file ends after 1 of 2 rows"},
      {"extra row", head + "...\n...\n...\n", "b.pic.txt:7: only blank lines may follow"},
      {"index out of range", "size 1 1\nlegend . 256\npixels\n.\n",
       "b.pic.txt:2: palette index 256 is out of range"},
      {"duplicate legend", "size 1 1\nlegend . 0\nlegend . 1\npixels\n.\n",
       "b.pic.txt:3: legend character '.' is already defined"},
      {"legend of two characters", "size 1 1\nlegend .. 0\npixels\n.\n",
       "b.pic.txt:2: expected `legend CHARACTER INDEX`"},
      {"negative index", "size 1 1\nlegend . -1\npixels\n.\n",
       "b.pic.txt:2: expected `legend CHARACTER INDEX`"},
      {"too big for N", "size 256 256\nlegend . 0\npixels\n",
       "b.pic.txt:1: a picture of 256 x 256 is too big"},
      {"width field overflows", "size 8192 1\nlegend . 0\npixels\n",
       "b.pic.txt:1: a picture of 8192 x 1 is too big"},
      {"zero size", "size 0 4\n", "b.pic.txt:1: width and height must be at least 1"},
      {"size twice", "size 1 1\nsize 1 1\n", "b.pic.txt:2: a second `size` line"},
      {"size with junk", "size 1 1 1\n", "b.pic.txt:1: expected `size WIDTH HEIGHT`"},
      {"pixels before size", "legend . 0\npixels\n", "b.pic.txt:2: `pixels` before `size`"},
      {"no pixels line", "size 1 1\nlegend . 0\n", "b.pic.txt:2: no `pixels` line"},
      {"unknown keyword", "size 1 1\ncolour . 0\n", "b.pic.txt:2: unknown line `colour . 0`"},
      {"empty file", "", "b.pic.txt:1: no `pixels` line"},
  };
  for (const auto& c : cases) {
    const make_data::PictureResult result = ParsePictureSource(c.text, "b.pic.txt");
    EXPECT_FALSE(result.ok) << c.what;
    // Comparing from the start of the error fixes the file name and line number as well as the
    // wording; text after the expected prefix is free to differ.
    EXPECT_TRUE(result.error.starts_with(c.message))
        << c.what << ": got \"" << result.error << "\", want \"" << c.message << "...\"";
  }
}

TEST(PictureSource, LargestPictureThatFitsIsAccepted) {
  // 4 + 65531 = 65535 data bytes: the most N can say.
  std::string text = "size 65531 1\nlegend . 3\npixels\n" + std::string(65531, '.') + "\n";
  EXPECT_FALSE(ParsePictureSource(text, "w.pic.txt").ok);  // width field 65531 * 8 overflows
  // Both 16-bit fields now fit, just barely: the width field is 8191 * 8 = 65528, and the data
  // length is 4 + 65528 = 65532.
  text = "size 8191 8\nlegend . 3\npixels\n";
  for (int i = 0; i < 8; ++i) text += std::string(8191, '.') + "\n";
  const make_data::PictureResult result = ParsePictureSource(text, "w.pic.txt");
  ASSERT_TRUE(result.ok) << result.error;
  const std::vector<uint8_t> bytes = make_data::EncodeImageFile(result.picture);
  // The 11 bytes ahead of the pixels are 7 up to the end of the length word and 4 for width and
  // height.
  EXPECT_EQ(bytes.size(), 11u + 8191 * 8);
  EXPECT_EQ(bytes[5] | bytes[6] << 8, 4 + 8191 * 8);
  // With a height of 8 the width field and the pixel count are the same number, 65528; the 3 x 2
  // picture above is the one that tells them apart.
  EXPECT_EQ(bytes[7] | bytes[8] << 8, 8191 * 8);
}

// A font source of `count` glyphs, glyph k with ink at row k % 7, column k % 4.
std::string FontFixture(int count) {
  std::string text = "# fixture\n\n";
  for (int k = 0; k < count; ++k) {
    // Glyph 65 carries words after its number, so a sound source includes a header with a trailing
    // note.
    text += "glyph " + std::to_string(k) + (k == 65 ? " A is here\n" : "\n");
    for (int r = 0; r < 7; ++r) {
      std::string row = ".....";
      // Glyph 30, for example, has its ink at row 2, column 2. The pattern repeats after 28
      // glyphs, and column 4 stays blank throughout.
      if (r == k % 7) row[k % 4] = '#';
      text += row + "\n";
    }
    // '#' is also the ink character, so the parser has to tell a comment between glyphs from a
    // glyph row.
    if (k % 3 == 0) text += "\n# between glyphs\n";
  }
  return text;
}

TEST(FontSource, GlyphsLandAtTheirBytes) {
  const make_data::FontResult result = ParseFontSource(FontFixture(256), "f.font.txt");
  ASSERT_TRUE(result.ok) << result.error;
  // 256 glyphs of 7 rows by 5 columns, one byte per dot: 256 * 35 = 8960.
  ASSERT_EQ(result.bytes.size(), 8960u);
  for (int k = 0; k < 256; ++k) {
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 5; ++c) {
        const uint8_t want = (r == k % 7 && c == k % 4) ? 1 : 0;
        // The ink of glyph 30 is expected at byte 35 * 30 + 5 * 2 + 2 = 1062.
        ASSERT_EQ(result.bytes[35 * k + 5 * r + c], want) << k << " " << r << " " << c;
      }
    }
  }
}

TEST(FontSource, BrokenSourcesNameFileAndLine) {
  const std::string good = FontFixture(256);
  std::string bad_char = good, short_row = good, wrong_order = good, junk = good;
  // Line 4 is the first row of glyph 0.
  bad_char.replace(bad_char.find("glyph 0\n") + 8, 5, "..o..");
  // The header `glyph 0` and its newline take 8 characters, so the edit starts at the first row.
  // It replaces the newline too, which shortens the row by one dot without joining it to the next
  // or moving later lines.
  short_row.replace(short_row.find("glyph 0\n") + 8, 6, "....\n");
  wrong_order.replace(wrong_order.find("glyph 2\n"), 8, "glyph 3\n");
  // A letter stuck to the number spoils the header, whereas a note set off by a space, as on glyph
  // 65, is accepted.
  junk.replace(junk.find("glyph 1\n"), 8, "glyph 1x\n");
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"bad ink character", bad_char, "f.font.txt:4: character 'o' in glyph 0"},
      {"short row", short_row, "f.font.txt:4: glyph 0 row 1 has 4 characters, expected 5"},
      {"out of order", wrong_order, "glyph 3 where glyph 2 was expected"},
      {"not a header", junk, "expected `glyph 1`, found `glyph 1x`"},
      {"too few glyphs", FontFixture(255), "the file ends after 255 of 256 glyphs"},
      {"too many glyphs", FontFixture(257), "more than 256 glyphs"},
      {"cut inside a glyph", "glyph 0\n.....\n.....\n", "f.font.txt:3: the file ends in glyph 0"},
  };
  for (const auto& c : cases) {
    const make_data::FontResult result = ParseFontSource(c.text, "f.font.txt");
    EXPECT_FALSE(result.ok) << c.what;
    // Some expected messages leave out the position, so the text is searched for anywhere and the
    // file name at the front is checked separately.
    EXPECT_NE(result.error.find(c.message), std::string::npos)
        << c.what << ": got \"" << result.error << "\", want \"" << c.message << "\"";
    EXPECT_TRUE(result.error.starts_with("f.font.txt:")) << c.what << ": " << result.error;
  }
}

// A full set of sources, every picture 1 x 1 in colour `colour`.
void WriteSources(const test_support::TempDir& dir, int colour) {
  // Walking the tool's own table keeps the fixture complete when an entry is added. Existing
  // sources are overwritten, so a second call recolours the pictures; the font does not depend on
  // the colour.
  for (const make_data::DataFileEntry& entry : make_data::kDataFiles) {
    const std::string name(entry.source);
    if (entry.kind == make_data::SourceKind::kFont) {
      test_support::WriteText(dir / name, FontFixture(256));
    } else {
      test_support::WriteText(dir / name,
                              "size 1 1\nlegend x " + std::to_string(colour) + "\npixels\nx\n");
    }
  }
}

TEST(MakeDataTool, BrokenSourceWritesNothing) {
  test_support::TempDir src, out;
  WriteSources(src, 7);
  ASSERT_EQ(test_support::RunTool(KWAD_MAKE_DATA, {src.path(), out.path()}, src.path()).exit_code,
            0);
  const std::vector<uint8_t> good_red = test_support::ReadBytes(out / "RED.img");
  // A 1 x 1 picture: data length 4 + 1 = 5, width field 8, height 1, then the colour 7.
  EXPECT_EQ(good_red, (std::vector<uint8_t>{0xFD, 0, 0, 0, 0, 5, 0, 8, 0, 1, 0, 7}));

  // New colours everywhere, but one source broken: the old files stay.
  WriteSources(src, 9);
  test_support::WriteText(src / "GREEN.pic.txt", "size 2 1\nlegend x 9\npixels\nxz\n");
  const test_support::RunResult run =
      test_support::RunTool(KWAD_MAKE_DATA, {src.path(), out.path()}, src.path());
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("GREEN.pic.txt:4: character 'z' in column 2 is not in the legend"),
            std::string::npos)
      << run.errors;
  // RED's own source is sound and now says 9, so a tool that wrote outputs while still parsing
  // could have replaced the 7 here.
  EXPECT_EQ(test_support::ReadBytes(out / "RED.img"), good_red);

  // A missing source is named too.
  std::filesystem::remove(src / "GREEN.pic.txt");
  const test_support::RunResult missing =
      test_support::RunTool(KWAD_MAKE_DATA, {src.path(), out.path()}, src.path());
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.errors.find("GREEN.pic.txt"), std::string::npos) << missing.errors;
  EXPECT_EQ(test_support::ReadBytes(out / "RED.img"), good_red);
}

TEST(MakeDataTool, MissingOutputFolderAndBadUsage) {
  test_support::TempDir src;
  // The sources are complete and sound, which leaves the absent output folder as the reason for
  // the failure.
  WriteSources(src, 7);
  EXPECT_NE(
      test_support::RunTool(KWAD_MAKE_DATA, {src.path(), (src / "nowhere").string()}, src.path())
          .exit_code,
      0);
  EXPECT_FALSE(std::filesystem::exists(src / "nowhere"));
  EXPECT_NE(test_support::RunTool(KWAD_MAKE_DATA, {src.path()}, src.path()).exit_code, 0);
}

// A path that is not a regular file, among the sources or the outputs, is
// refused before any file is written: status 2, a line naming it, and what
// was there left as it was.
TEST(MakeDataTool, WhatIsNotARegularFileIsRefusedAndNothingWritten) {
  using test_support::OddFile;
  const struct {
    const char* what;
    bool in_source;  // else in the output folder
    const char* name;
    OddFile kind;
    const char* message;  // after "cannot read/write <path>: "
  } cases[] = {
      {"a source that is a FIFO", true, "GREEN.pic.txt", OddFile::kFifo,
       "it is a FIFO, not a regular file"},
      {"an output that is a FIFO", false, "BLUE.img", OddFile::kFifo,
       "it is a FIFO, not a regular file"},
      {"an output that is a null device", false, "system1.fnt", OddFile::kCharacterDevice,
       "it is a character device, not a regular file"},
      {"an output that is a link", false, "RED.img", OddFile::kLinkToFile,
       "it is a symbolic link, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir src, out;
    WriteSources(src, 7);
    const std::filesystem::path path = (c.in_source ? src : out) / c.name;
    // For a source this clears the regular file just written; in the still empty output folder
    // there is nothing to remove, which is not an error.
    std::filesystem::remove(path);
    // A returned path other than the requested one means the odd file is not in place, and only
    // this case is skipped.
    if (MakeOddFile(c.kind, path) != path) continue;  // making a device needs root
    const std::string before = test_support::DescribeFile(path);

    const test_support::RunResult run =
        test_support::RunTool(KWAD_MAKE_DATA, {src.path(), out.path()}, src.path());

    EXPECT_EQ(run.exit_code, 2);
    const std::string line = c.in_source ? "cannot read " + path.string() + ": " + c.message
                                         : "kwad-make-data: cannot write " + path.string() +
                                               ": " + c.message;
    // The whole error output is compared, so an additional message would fail the test as well.
    EXPECT_EQ(run.errors, line + "\nkwad-make-data: nothing written\n");
    EXPECT_EQ(test_support::DescribeFile(path), before);
    // Writing through the link would alter its target while the link itself stayed in place, so
    // the target's text is checked too.
    if (c.kind == OddFile::kLinkToFile) {
      EXPECT_EQ(test_support::ReadText(out / "RED.img.target"), "the link's target\n");
    }
    for (const make_data::DataFileEntry& entry : make_data::kDataFiles) {
      // An odd output exists because the test put it there, so it is left out; when the odd file
      // is a source, no output at all may exist.
      if (c.in_source || entry.output != c.name) {
        EXPECT_FALSE(std::filesystem::exists(out / std::string(entry.output))) << entry.output;
      }
    }
  }
}

}  // namespace
