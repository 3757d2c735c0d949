#pragma once
// Keeps a window's pixels showing the PC's screen with the driver's pointer
// over it, redrawing only what changed: the rows the program wrote since the
// last frame and the pointer's old and new places. A pointer move costs one
// small rectangle over both places, or two where they lie apart; a frame
// where nothing changed costs nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/common/scaler.h"
#include "hosts/common/text_console.h"
#include "hosts/common/viewport.h"
#include "pc/screen.h"

namespace hosts {

// The pointer as the driver shows it, in screen pixels.
struct PointerView {
  bool shown = false;
  int x_px = 0;
  int y_px = 0;
  bool operator==(const PointerView&) const = default;
};

// The rows written, as rectangles: each run of written rows becomes one
// rectangle as wide as their spans together.
std::vector<ScreenRect> ChangedBands(const pc::ScreenChanges& changes);

// The screen pixels the pointer covers there, clipped; empty when hidden.
ScreenRect PointerArea(const PointerView& pointer);

// The palette as 0xAARRGGBB, alpha opaque.
std::array<uint32_t, 256> PaletteColours();

class Presenter {
 public:
  explicit Presenter(const std::array<uint32_t, 256>& colours = PaletteColours());

  // The target lost what it showed (exposed, resized): draw it all next time.
  void Invalidate() { whole_ = true; }

  // Brings `target` up to date. Returns the target rectangles that changed,
  // none when nothing did. A target of a new size is laid out afresh, the
  // 4:3 picture centred on black.
  const std::vector<Rect>& Present(const pc::Screen::Pixels& screen,
                                   const pc::ScreenChanges& changes, const PointerView& pointer,
                                   const TextConsole& console, const PixelTarget& target);

  // Whether the next Present would draw anything, without asking the
  // screen for its changes (most frames change nothing).
  bool WouldDraw(bool screen_changed, const PointerView& pointer) const {
    return whole_ || screen_changed || !(pointer == pointer_);
  }

  const Scaler& scaler() const { return scaler_; }

 private:
  void PresentWhole(const pc::Screen::Pixels& screen, const PointerView& pointer,
                    const TextConsole& console, const PixelTarget& target);

  std::array<uint32_t, 256> colours_;
  Scaler scaler_;
  Size target_size_;
  bool filled_ = false;
  bool whole_ = true;
  PointerView pointer_;
  pc::Screen::Pixels shown_{};  // the screen with the pointer, as the target shows it
  std::vector<ScreenRect> areas_;
  std::vector<Rect> updated_;
};

}  // namespace hosts
