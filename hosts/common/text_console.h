#pragma once
// A text console over the graphics screen, as the BIOS teletype writes in
// mode 13h: 40 x 25 cells of 8 x 8 pixels, white on black, the cursor
// starting at the top left, lines wrapping at the right edge and the text
// scrolling up at the bottom. Only cells written to cover the screen.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "hosts/common/console_font.h"
#include "pc/hardware.h"
#include "pc/screen.h"

namespace hosts {

class TextConsole {
 public:
  static constexpr int kColumns = pc::kScreenWidth / kCellSize;  // 40
  static constexpr int kRows = pc::kScreenHeight / kCellSize;    // 25
  static constexpr uint8_t kInk = 15;
  static constexpr uint8_t kPaper = 0;

  // '\n' starts a new line, '\r' returns to its start, anything else is put
  // at the cursor.
  void Write(std::string_view text);

  // The written cells drawn over `pixels`.
  void DrawOver(pc::Screen::Pixels& pixels) const;

  bool empty() const { return !written_; }
  std::optional<char> CellAt(int column, int row) const { return cells_[row][column]; }
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }

 private:
  void NewLine();

  std::array<std::array<std::optional<char>, kColumns>, kRows> cells_{};
  int column_ = 0;
  int row_ = 0;
  bool written_ = false;
};

}  // namespace hosts
