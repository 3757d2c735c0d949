// kwad-imgconv: pictures survive a round trip, true colours map onto the
// default palette, and every bad input is refused without touching a file.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "pc/palette.h"
#include "tests/support/files.h"
#include "tests/support/image_file.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"
#include "tools/imgconv/convert.h"
#include "tools/imgconv/nearest_colour.h"
#include "tools/imgconv/png_io.h"

namespace {

using test_support::PictureFileBytes;

// An 8-bit RGBA PNG through libpng's simple writer, as a paint program saves one.
void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
  // Value-initialising clears the opaque pointer and the message fields, which libpng's simple API
  // needs before its first call on the struct; the version then tells libpng which layout it was
  // given.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // The row stride 0 means tightly packed rows, so `rgba` must hold width * height * 4 bytes. An
  // ASSERT in a void helper leaves only the helper: the test is marked failed, but its caller runs
  // on.
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0);
}

// A palette PNG with the given palette and alpha entries.
void WritePalettePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& indices, const std::vector<png_color>& palette,
                     const std::vector<uint8_t>& alpha) {
  // Four bytes per entry, in the R, G, B, A order that PNG_FORMAT_RGBA_COLORMAP expects. `alpha`
  // may be shorter than the palette, and entries past its end are opaque: three colours with an
  // empty `alpha` give 12 bytes with 255 at offsets 3, 7 and 11.
  std::vector<uint8_t> colormap;
  for (size_t i = 0; i < palette.size(); ++i) {
    colormap.insert(colormap.end(), {palette[i].red, palette[i].green, palette[i].blue,
                                     i < alpha.size() ? alpha[i] : uint8_t{255}});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  // With a colormap format the pixel buffer holds one index byte per pixel, and the colours travel
  // in the separate last argument.
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colormap.data()),
            0);
}

// A palette PNG through libpng's full writer, which unlike the simple one can
// store 1, 2 and 4-bit pixels, interlacing and indices past the palette (as a
// damaged file has them). One byte per pixel in `indices`.
struct PalettePngLayout {
  // Bits per stored pixel. The palette may have fewer than 2^bit_depth colours, which leaves room
  // for indices that fit the pixel but not the palette, such as 3 in a 2-bit picture with three
  // colours.
  int bit_depth = 8;
  bool interlaced = false;
};

// Reports failure by its result instead of a gtest assertion, so the caller can add which case it
// was working on. `indices` must hold width * height bytes even for packed depths, since libpng
// does the packing.
bool WritePackedPalettePng(const std::filesystem::path& path, int width, int height,
                           const std::vector<uint8_t>& indices,
                           const std::vector<png_color>& palette, PalettePngLayout layout) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // A failed png_create_write_struct leaves `info` null too, so the one null test below covers
  // both allocations.
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, so a failure in any later png_ call
  // ends in this cleanup branch. The null test has to come first because png_jmpbuf needs a live
  // `png`. Neither pointer is reassigned between the setjmp and a jump, so both still hold their
  // values here.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_check_for_invalid_index(png, 0);  // otherwise libpng refuses the damaged ones
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               layout.bit_depth, PNG_COLOR_TYPE_PALETTE,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Lets png_write_row take one byte per pixel and squeeze it to the stored depth; without it the
  // rows would have to arrive already packed.
  if (layout.bit_depth < 8) png_set_packing(png);
  // Gives 7 passes for Adam7 and 1 without interlacing. The whole picture is handed over in every
  // pass, and libpng picks the pixels that belong to the current one.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      // The cast makes the offset a size_t product rather than an int one.
      png_write_row(png, indices.data() + static_cast<size_t>(y) * width);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at fclose, so its result decides whether the file was
  // really written.
  return std::fclose(file) == 0;
}

std::vector<uint8_t> PackedPalettePngBytes(int width, int height,
                                           const std::vector<uint8_t>& indices,
                                           const std::vector<png_color>& palette,
                                           PalettePngLayout layout) {
  // The folder has to outlive the read at the end: the returned vector is filled before `dir` is
  // destroyed.
  test_support::TempDir dir;
  if (!WritePackedPalettePng(dir / "p.png", width, height, indices, palette, layout)) {
    // Recorded here as a non-fatal failure, so callers can use the result as a plain value inside
    // an initialiser.
    ADD_FAILURE() << "libpng did not write the test PNG";
    return {};
  }
  return test_support::ReadBytes(dir / "p.png");
}

// The first `entries` colours of the default palette, at most 256, in PNG's 8-bit form. They go
// through the same pc::ToRgb8 widening the colour tests use (42 becomes 170), so a PNG made from
// them can be recognised as having the default palette.
std::vector<png_color> DefaultPalette(int entries) {
  std::vector<png_color> palette;
  for (int i = 0; i < entries; ++i) {
    const pc::Rgb8 c = pc::ToRgb8(pc::kDefaultPalette[i]);
    palette.push_back({c.r, c.g, c.b});
  }
  return palette;
}

// Hands the run's result back unjudged, since several tests expect a failure. Paths in the
// argument lists become strings through std::filesystem::path's implicit conversion.
test_support::RunResult Imgconv(const std::vector<std::string>& args,
                                const test_support::TempDir& dir) {
  return test_support::RunTool(KWAD_IMGCONV, args, dir.path());
}

TEST(Imgconv, RoundTripKeepsEveryIndex) {
  test_support::TempDir dir;
  // Indices whose colours repeat elsewhere in the palette (16 and 248 are black
  // like 0, 31 is white like 15) must come back as they were.
  const std::vector<uint8_t> pixels = {0, 16, 248, 255, 15, 31, 40, 1, 2, 44, 120, 200};
  // Twelve pixels in rows of four. The raw bytes are kept so that the final comparison covers the
  // header as well as the pixels.
  const std::vector<uint8_t> original = PictureFileBytes(4, 3, pixels);
  test_support::WriteBytes(dir / "in.img", original);
  ASSERT_EQ(Imgconv({"to-png", dir / "in.img", dir / "mid.png"}, dir).exit_code, 0);

  imgconv::PngPicture png;
  std::string error;
  // Decoding the middle file in the test process checks the first half by itself; comparing only
  // the two image files would miss a mistake that to-img happens to undo.
  ASSERT_TRUE(imgconv::DecodePng(test_support::ReadBytes(dir / "mid.png"), "mid.png", &png, &error))
      << error;
  EXPECT_TRUE(png.default_palette);
  EXPECT_EQ(png.width, 4);
  EXPECT_EQ(png.height, 3);
  // Index 16 shows that indices were kept: mapping by colour would turn it into 0, the first
  // black.
  EXPECT_EQ(png.indices, pixels);

  ASSERT_EQ(Imgconv({"to-img", dir / "mid.png", dir / "out.img"}, dir).exit_code, 0);
  EXPECT_EQ(test_support::ReadBytes(dir / "out.img"), original);
}

TEST(Imgconv, NearestColourOnTheWidenedPalette) {
  const struct {
    pc::Rgb8 colour;
    uint8_t index;
  } cases[] = {
      {{0, 0, 0}, 0},                                // black also at 16 and 248..255: lowest wins
      {{255, 255, 255}, 15},                         // white also at 31
      {{255, 0, 0}, 40},                             // bright red
      {{170, 0, 0}, 4},                              // 42 widens to 170
      {{250, 6, 3}, 40},     {{128, 128, 128}, 25},  // grey 32 widens to 130
      {{0, 0, 113}, 104},                            // 28 widens to 113
      {{85, 85, 255}, 9},                            // 21 -> 85, 63 -> 255
      {{1, 1, 1}, 0},
  };
  // Near misses are covered as well as exact hits: 250, 6, 3 differs from the pure red of entry 40
  // by 5, 6 and 3, and 128 differs from the widened grey by 2 in each channel.
  for (const auto& c : cases) {
    EXPECT_EQ(imgconv::NearestPaletteIndex(c.colour), c.index)
        << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
  }
  // Every palette colour maps to the first entry of that colour.
  for (int i = 0; i < 256; ++i) {
    // The search for `first` needs no bound, as entry i itself has the colour and stops it at i at
    // the latest. For i = 31 it stops at 15, for i = 248 at 0.
    const pc::Rgb8 colour = pc::ToRgb8(pc::kDefaultPalette[i]);
    int first = 0;
    while (pc::ToRgb8(pc::kDefaultPalette[first]) != colour) ++first;
    EXPECT_EQ(imgconv::NearestPaletteIndex(colour), first) << i;
  }
}

TEST(Imgconv, TrueColourPngMapsToNearestAndTransparentToZero) {
  test_support::TempDir dir;
  // Six pixels, row by row, for a picture 3 wide and 2 high. The fourth is white on purpose: if
  // its alpha were ignored it would become 15, not 0.
  const std::vector<uint8_t> rgba = {
      255, 0,   0,   255,  // red -> 40
      170, 0,   0,   255,  // dark red -> 4
      128, 128, 128, 128,  // half transparent: colour kept -> 25
      255, 255, 255, 0,    // fully transparent -> 0
      0,   0,   113, 255,  // -> 104
      255, 255, 255, 255,  // -> 15
  };
  WriteRgbaPng(dir / "in.png", 3, 2, rgba);
  ASSERT_EQ(Imgconv({"to-img", dir / "in.png", dir / "out.img"}, dir).exit_code, 0);
  // The third value shows that partial alpha does not count as transparent: alpha 128 still gives
  // grey 25, and alpha 0 gives index 0.
  EXPECT_EQ(test_support::ReadBytes(dir / "out.img"),
            PictureFileBytes(3, 2, {40, 4, 25, 0, 104, 15}));
}

TEST(Imgconv, PalettePngIndicesKeptOnlyWithTheDefaultPalette) {
  test_support::TempDir dir;
  // A prefix of the default palette, entry 17 transparent: indices as they are.
  std::vector<uint8_t> alpha(18, 255);
  // The pixel with index 17 must therefore come out as 0, while its neighbours 16 and 7 stay.
  // Index 16 is the telling one, since it is black and colour mapping would make it 0 as well.
  alpha[17] = 0;
  WritePalettePng(dir / "default.png", 3, 1, {16, 17, 7}, DefaultPalette(18), alpha);
  ASSERT_EQ(Imgconv({"to-img", dir / "default.png", dir / "default.img"}, dir).exit_code, 0);
  EXPECT_EQ(test_support::ReadBytes(dir / "default.img"), PictureFileBytes(3, 1, {16, 0, 7}));

  // Another palette: colours are mapped, so index 1 (pure red here) becomes 40.
  const std::vector<png_color> own = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
  // No alpha entries are given, so the helper makes all three colours opaque. Green, index 2 here,
  // maps to 48, and black stays 0 because the default palette starts with black too.
  WritePalettePng(dir / "own.png", 3, 1, {1, 2, 0}, own, {});
  ASSERT_EQ(Imgconv({"to-img", dir / "own.png", dir / "own.img"}, dir).exit_code, 0);
  EXPECT_EQ(test_support::ReadBytes(dir / "own.img"), PictureFileBytes(3, 1, {40, 48, 0}));
}

TEST(Imgconv, PackedAndInterlacedPalettePngsConvertLikeEightBitOnes) {
  std::vector<uint8_t> sixteen_colours(8 * 8);
  // 7 and 16 share no factor, so any 16 pixels in a row use all 16 indices. The first row is 0, 7,
  // 14, 5, 12, 3, 10, 1 and the second starts at 8, so pixels put in the wrong place by an
  // interlace pass show up in the comparison.
  for (size_t i = 0; i < sixteen_colours.size(); ++i) sixteen_colours[i] = (i * 7) % 16;
  const std::vector<png_color> red_green = {{255, 0, 0}, {0, 255, 0}};
  // Five pixels of 2 bits and three of 1 bit end in the middle of a byte, so unpacking has to stop
  // at the width and not at the byte. The cases with their own colours expect 40 for red and 48
  // for green, and the others expect their indices unchanged.
  const struct {
    const char* what;
    int width, height;
    std::vector<uint8_t> indices;
    std::vector<png_color> palette;
    PalettePngLayout layout;
    std::vector<uint8_t> expected;
  } cases[] = {
      // The last entry of a short palette is inside it.
      {"2-bit, default colours",
       5,
       1,
       {3, 0, 1, 2, 3},
       DefaultPalette(4),
       {2, false},
       {3, 0, 1, 2, 3}},
      {"4-bit interlaced, default colours",
       8,
       8,
       sixteen_colours,
       DefaultPalette(16),
       {4, true},
       sixteen_colours},
      {"1-bit, own colours", 3, 1, {1, 0, 1}, red_green, {1, false}, {48, 40, 48}},
      {"8-bit interlaced, own colours", 2, 2, {0, 1, 1, 0}, red_green, {8, true}, {40, 48, 48, 40}},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    // Nothing can be converted without the input, so this failure ends the test instead of going
    // on to the tool.
    ASSERT_TRUE(
        WritePackedPalettePng(dir / "in.png", c.width, c.height, c.indices, c.palette, c.layout))
        << c.what;
    // The result is kept so that a failed run can show what the tool wrote to its error output.
    const test_support::RunResult run = Imgconv({"to-img", dir / "in.png", dir / "out.img"}, dir);
    EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.errors;
    EXPECT_EQ(test_support::ReadBytes(dir / "out.img"),
              PictureFileBytes(c.width, c.height, c.expected))
        << c.what;
  }
}

TEST(Imgconv, BadInputIsRefusedAndNothingChanges) {
  // The block announces N = 8: 4 bytes for the width and height words and 4 pixels. With the
  // 7-byte header the file is 15 bytes long.
  const std::vector<uint8_t> good = PictureFileBytes(2, 2, {1, 2, 3, 4});
  std::vector<uint8_t> truncated_png;
  {
    test_support::TempDir dir;
    WriteRgbaPng(dir / "t.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 90));
    truncated_png = test_support::ReadBytes(dir / "t.png");
    // Half the file still contains the 8-byte PNG signature, so it has to be refused as damaged
    // and not as something other than a PNG.
    truncated_png.resize(truncated_png.size() / 2);
  }
  // Palette PNGs with a pixel past their palette; libpng would show it black.
  const std::vector<png_color> three_colours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
  // In a picture 3 wide, the 7 at position 5 is pixel (2, 1). The 3 before it is the last valid
  // index of a four-colour palette and must not be blamed.
  const std::vector<uint8_t> index_past_default_prefix =
      PackedPalettePngBytes(3, 2, {0, 1, 2, 3, 1, 7}, DefaultPalette(4), {8, false});
  // Both 5 and 9 lie past the three colours. The message has to name the first, at (1, 0).
  const std::vector<uint8_t> index_past_own_palette =
      PackedPalettePngBytes(3, 1, {2, 5, 9}, three_colours, {8, false});
  // Index 3 fits into 2 bits but is one past the last of three colours, which catches a bound that
  // is off by one or taken from the bit depth.
  const std::vector<uint8_t> two_bit_index_at_palette_end =
      PackedPalettePngBytes(2, 2, {0, 1, 2, 3}, three_colours, {2, false});
  // Adam7 decodes (0, 4) before (3, 1); the first row by row is named.
  std::vector<uint8_t> interlaced_indices(8 * 8, 2);
  // Offsets are y * 8 + x, so these are pixels (3, 1) and (0, 4). Their values differ, 9 and 12,
  // so the message also shows which of the two was found; both fit into 4 bits.
  interlaced_indices[1 * 8 + 3] = 9;
  interlaced_indices[4 * 8 + 0] = 12;
  const std::vector<uint8_t> interlaced_index_past_palette =
      PackedPalettePngBytes(8, 8, interlaced_indices, DefaultPalette(4), {4, true});
  // Takes the bytes by value, so `good` stays intact for the other rows. The word is stored low
  // byte first; offset 5 is the announced length N, 7 the width word and 9 the height. A height of
  // 3 in `good` needs 4 + 2 * 3 = 10 bytes where N says 8.
  const auto with_header = [&](std::vector<uint8_t> bytes, size_t at, uint16_t word) {
    bytes[at] = static_cast<uint8_t>(word & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(word >> 8);
    return bytes;
  };
  const struct {
    const char* what;
    const char* command;
    std::vector<uint8_t> input;  // empty: make a large PNG instead
    const char* output;          // relative to the scratch folder; "IN" is the input itself
    // A piece of the error output that must appear. For a row with empty input it also selects
    // which PNG the loop makes.
    const char* message;
  } cases[] = {
      {"text is not a PNG", "to-img", {'h', 'e', 'l', 'l', 'o', '\n'}, "out.img", "not a PNG"},
      {"image file is not a PNG", "to-img", good, "out.img", "not a PNG"},
      {"truncated PNG", "to-img", truncated_png, "out.img", "damaged PNG"},
      {"PNG too large", "to-img", {}, "out.img", "too large for an image file"},
      {"index past a default-palette prefix", "to-img", index_past_default_prefix, "out.img",
       "in.file is a damaged PNG file: pixel (2, 1) has palette index 7, but the palette has "
       "only 4 colours"},
      {"index past its own palette", "to-img", index_past_own_palette, "out.img",
       "pixel (1, 0) has palette index 5, but the palette has only 3 colours"},
      {"2-bit index one past the palette", "to-img", two_bit_index_at_palette_end, "out.img",
       "pixel (1, 1) has palette index 3, but the palette has only 3 colours"},
      {"interlaced 4-bit index past the palette", "to-img", interlaced_index_past_palette,
       "out.img", "pixel (3, 1) has palette index 9, but the palette has only 4 colours"},
      {"image file of 6 bytes", "to-png", {0xFD, 0, 0, 0, 0, 8}, "out.png", "7-byte header"},
      {"shorter than 7 + N", "to-png", with_header(good, 5, 9), "out.png", "announces 9"},
      {"N below 4", "to-png", with_header(good, 5, 3), "out.png", "too short for a picture"},
      {"width 0", "to-png", with_header(good, 7, 7), "out.png", "0 x 2 pixels"},
      {"height 0", "to-png", with_header(good, 9, 0), "out.png", "2 x 0 pixels"},
      {"block larger than N", "to-png", with_header(good, 9, 3), "out.png", "needs 10"},
      {"output is the input", "to-png", good, "IN", "is the input file"},
      {"output is the input, spelt otherwise", "to-png", good, "./sub/../in.file",
       "is the input file"},
      {"output folder missing", "to-png", good, "nowhere/out.png", "cannot write"},
      {"output is a folder", "to-png", good, "sub", "cannot write"},
      {"output is a folder (to-img)", "to-img", {}, "sub", "cannot write"},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    // Serves the rows that name a folder as output, and gives \"./sub/../in.file\" a real folder
    // to pass through on its way back to the input.
    std::filesystem::create_directory(dir / "sub");
    const std::filesystem::path in = dir / "in.file";
    if (!c.input.empty()) {
      test_support::WriteBytes(in, c.input);
    } else if (std::string(c.message) == "too large for an image file") {
      // 65540 bytes is more than the 16-bit length word of an image file can announce, whose
      // largest value is 65535.
      WriteRgbaPng(in, 256, 256, std::vector<uint8_t>(256 * 256 * 4, 255));  // 4 + 65536 bytes
    } else {
      WriteRgbaPng(in, 2, 2, std::vector<uint8_t>(16, 255));
    }
    // Read back after writing, so the later comparison works the same for given bytes and
    // generated PNGs. It matters most in the rows whose output path is the input itself.
    const std::vector<uint8_t> input_before = test_support::ReadBytes(in);
    const std::string output_name = c.output;
    const std::filesystem::path out = output_name == "IN" ? in : dir / output_name;
    // An earlier good output must survive a failed conversion.
    const bool keep_output = output_name == "out.img" || output_name == "out.png";
    // The other output names stay as they are: they stand for the input, a folder or a path in a
    // missing folder, and writing to them would spoil the case.
    if (keep_output) test_support::WriteText(out, "earlier output");

    const test_support::RunResult run = Imgconv({c.command, in, out}, dir);
    EXPECT_NE(run.exit_code, 0) << c.what;
    // The exit code alone would not show that the input was refused for the intended reason, so
    // the message is searched as well.
    EXPECT_NE(run.errors.find(c.message), std::string::npos)
        << c.what << ": got \"" << run.errors << "\", want \"" << c.message << "\"";
    EXPECT_EQ(test_support::ReadBytes(in), input_before) << c.what;
    if (keep_output) {
      EXPECT_EQ(test_support::ReadText(out), "earlier output") << c.what;
    }
    // No temporary file left anywhere in the scratch folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
          << c.what << ": " << entry.path();
    }
  }
}

// A well-formed input for the command, written at `path`.
void WriteInputFor(const std::string& command, const std::filesystem::path& path) {
  // Any command other than to-png gets a PNG: 2 x 2 pixels of opaque white, 16 bytes of RGBA.
  if (command == "to-png") {
    test_support::WriteBytes(path, PictureFileBytes(2, 2, {1, 2, 3, 4}));
  } else {
    WriteRgbaPng(path, 2, 2, std::vector<uint8_t>(16, 255));
  }
}

// Looks for \".tmp\" anywhere in a name, not only at its end. The iterator does not follow links
// to folders, so the search stays inside the scratch folder.
bool LeftATemporaryFile(const test_support::TempDir& dir) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
  }
  return false;
}

// Whatever is at the output path but a regular file is refused and left as
// it was: a device stays a device, a FIFO a FIFO, a link a link to the same
// untouched file.
TEST(Imgconv, AnOutputThatIsNotARegularFileIsLeftAlone) {
  using test_support::OddFile;
  // The loop variable is a std::string, not a pointer, so that the trace line can join it with +.
  for (const std::string command : {"to-png", "to-img"}) {
    for (const auto& c : test_support::kOddFiles) {
      SCOPED_TRACE(command + " to " + c.what);
      test_support::TempDir dir;
      WriteInputFor(command, dir / "in");
      const std::optional<std::filesystem::path> out = MakeOddFile(c.kind, dir / "out");
      // An odd file that cannot be made counts as a failure rather than a silent skip, and the
      // loop still tries the remaining kinds.
      if (!out) {
        ADD_FAILURE() << "cannot make " << c.what << " here";
        continue;
      }
      // Taken before the run, so that a replaced or altered file differs from the description made
      // afterwards.
      const std::string before = test_support::DescribeFile(*out);

      const test_support::RunResult run = Imgconv({command, dir / "in", *out}, dir);

      EXPECT_EQ(run.exit_code, 2);
      // The whole error output is compared, so an extra line or a second message would fail too.
      EXPECT_EQ(run.errors, "kwad-imgconv: cannot write " + out->string() + ": " + c.reason + "\n");
      EXPECT_EQ(test_support::DescribeFile(*out), before);
      if (c.kind == OddFile::kLinkToFile) {
        // A write through the link would change the target while leaving the link in place, so the
        // target's text is checked separately.
        EXPECT_EQ(test_support::ReadText(dir / "out.target"), "the link's target\n");
      }
      EXPECT_FALSE(LeftATemporaryFile(dir));
    }
  }
}

// An input that is not a regular file is refused before anything is read
// from it: /dev/zero would never end, and a FIFO's open would wait for a
// writer that never comes (the run's bound would end that, failing the case).
TEST(Imgconv, AnInputThatIsNotARegularFileIsRefusedAtOnce) {
  const struct {
    const char* what;
    // A function and not a path, because the input has to be made inside the temporary folder that
    // the loop creates anew for each command and row.
    std::function<std::filesystem::path(const test_support::TempDir&)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO without a writer",
       [](const test_support::TempDir& dir) {
         // value() throws if the FIFO could not be made, which fails the test instead of running
         // the tool without its input.
         return MakeOddFile(test_support::OddFile::kFifo, dir / "in").value();
       },
       "it is a FIFO, not a regular file"},
      {"/dev/zero", [](const test_support::TempDir&) { return std::filesystem::path("/dev/zero"); },
       "it is a character device, not a regular file"},
      {"a link to /dev/zero",
       [](const test_support::TempDir& dir) {
         // The expected reason speaks of the device and not of a link, so the tool must judge what
         // the link leads to.
         std::filesystem::create_symlink("/dev/zero", dir / "in");
         return dir / "in";
       },
       "it is a character device, not a regular file"},
      {"a directory",
       [](const test_support::TempDir& dir) {
         return MakeOddFile(test_support::OddFile::kDirectory, dir / "in").value();
       },
       "it is a directory"},
  };
  for (const std::string command : {"to-png", "to-img"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(command + " from " + c.what);
      test_support::TempDir dir;
      const std::filesystem::path in = c.make(dir);

      const test_support::RunResult run = Imgconv({command, in, dir / "out"}, dir);

      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.errors, "kwad-imgconv: cannot read " + in.string() + ": " + c.reason + "\n");
      // The output must not be created before the input has been accepted; even an empty file
      // would fail here.
      EXPECT_FALSE(std::filesystem::exists(dir / "out"));
      EXPECT_FALSE(LeftATemporaryFile(dir));
    }
  }
}

TEST(Imgconv, MissingInputAndBadUsage) {
  test_support::TempDir dir;
  const test_support::RunResult missing = Imgconv({"to-png", dir / "none.img", dir / "o.png"}, dir);
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_NE(missing.errors.find("cannot read"), std::string::npos) << missing.errors;
  EXPECT_FALSE(std::filesystem::exists(dir / "o.png"));
  // An unknown command and a missing output argument must both fail. The tests ask for no
  // particular exit code here.
  EXPECT_NE(Imgconv({"to-bmp", dir / "a", dir / "b"}, dir).exit_code, 0);
  EXPECT_NE(Imgconv({"to-png", dir / "a"}, dir).exit_code, 0);
}

}  // namespace
