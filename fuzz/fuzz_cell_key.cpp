// ParseCellKey and NumericValue on any text. A cell on the board must read
// back from the key MakeCellKey builds for it, and a plain whole number
// (blanks anywhere, a sign, up to nine digits) must read as its value, held
// to the 16-bit range.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/cell_key.h"
#include "fuzz/check.h"

namespace {

// The value of a plain whole number, worked out apart from the code under
// test; nullopt for any other text.
std::optional<int16_t> PlainWholeNumber(std::string_view text) {
  std::string kept;
  for (const char ch : text) {
    if (ch != ' ') kept += ch;
  }
  std::size_t at = 0;
  const bool negative = !kept.empty() && kept[0] == '-';
  if (!kept.empty() && (kept[0] == '-' || kept[0] == '+')) at = 1;
  const std::size_t digits = kept.size() - at;
  if (digits == 0 || digits > 9) return std::nullopt;
  long value = 0;
  for (; at < kept.size(); ++at) {
    if (kept[at] < '0' || kept[at] > '9') return std::nullopt;
    value = value * 10 + (kept[at] - '0');
  }
  if (negative) value = -value;
  if (value < INT16_MIN) return INT16_MIN;
  if (value > INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(value);
}

void CheckPlain(std::string_view text) {
  if (const std::optional<int16_t> want = PlainWholeNumber(text)) {
    KWAD_FUZZ_CHECK(board::NumericValue(text) == *want, "a whole number read as another value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckPlain(text);
  const board::CellPos pos = board::ParseCellKey(text);
  if (board::OnBoard(pos)) {
    const board::CellPos back = board::ParseCellKey(board::MakeCellKey(pos.column, pos.row));
    KWAD_FUZZ_CHECK(back.column == pos.column && back.row == pos.row,
                    "a cell's key does not read back");
  }
  return 0;
}
