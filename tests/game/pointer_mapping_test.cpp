// The play loop's pointer against the mouse driver, both ways: whatever the
// replay tool and tests point at is what the play loop reads back.

#include "game/pointer_mapping.h"

#include <gtest/gtest.h>

#include <utility>

#include "pc/hardware.h"
#include "pc/mouse_driver.h"

namespace game {
namespace {

// The pointer the play loop reads when the driver stands at (x, y).
std::pair<int, int> PointerAt(pc::MouseDriver& driver, int x, int y) {
  driver.MoveTo(x, y);
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  driver.Interrupt(ax, bx, cx, dx);
  return {PointerXFromDriver(cx), PointerYFromDriver(dx)};
}

TEST(PointerMappingTest, CornersAndMiddle) {
  struct Case {
    const char* where;
    int pointer_x, pointer_y;
    int16_t cx, dx;
  };
  const Case cases[] = {
      {"the driver's top left", -1, -1, 0, 0},
      {"the screen's top left pixel", 0, 0, 2, 1},
      {"where the driver starts", 159, 99, 320, 100},
      {"the driver's bottom right", 318, 198, 638, 199},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointerXFromDriver(c.cx), c.pointer_x) << c.where;
    EXPECT_EQ(PointerYFromDriver(c.dx), c.pointer_y) << c.where;
    EXPECT_EQ(DriverXFromPointer(c.pointer_x), c.cx) << c.where;
    EXPECT_EQ(DriverYFromPointer(c.pointer_y), c.dx) << c.where;
  }
}

TEST(PointerMappingTest, EveryPointerComesBackThroughTheDriver) {
  pc::MouseDriver driver;
  for (int y = -1; y <= pc::kMouseMaxY - 1; ++y) {
    for (int x = -1; x <= pc::kMouseMaxX / 2 - 1; ++x) {
      const auto [px, py] = PointerAt(driver, DriverXFromPointer(x), DriverYFromPointer(y));
      ASSERT_EQ(px, x) << x << "," << y;
      ASSERT_EQ(py, y) << x << "," << y;
    }
  }
}

TEST(PointerMappingTest, EveryDriverPositionComesBack) {
  pc::MouseDriver driver;
  for (int y = 0; y <= pc::kMouseMaxY; ++y) {
    for (int x = 0; x <= pc::kMouseMaxX; x += 2) {
      const auto [px, py] = PointerAt(driver, x, y);
      ASSERT_EQ(DriverXFromPointer(px), x) << x << "," << y;
      ASSERT_EQ(DriverYFromPointer(py), y) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace game
