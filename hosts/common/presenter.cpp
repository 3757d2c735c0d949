/*
 * Brings a window's pixels up to date with the PC's screen, the pointer and the report text.
 * Present first settles the layout, then draws either everything through PresentWhole or just the
 * changed bands and pointer places. Both paths compose the picture in shown_ at screen size and
 * let scaler_ carry it to the target. Partial draws rely on the target still holding the last
 * frame; if it does not, Invalidate must come first.
 */
#include "hosts/common/presenter.h"

#include <algorithm>

#include "pc/palette.h"
#include "pc/pointer.h"

namespace hosts {

namespace {

void CopyArea(const pc::Screen::Pixels& from, pc::Screen::Pixels& to, const ScreenRect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    const size_t at = static_cast<size_t>(y * pc::kScreenWidth + area.x);
    std::copy_n(&from[at], area.w, &to[at]);
  }
}

int Area(const ScreenRect& r) {
  return r.empty() ? 0 : r.w * r.h;
}

// The pointer's old and new places: one rectangle over both where that is no
// bigger than the two (a move of a few pixels, as most are), else each.
void AddPointerPlaces(const ScreenRect& was, const ScreenRect& now,
                      std::vector<ScreenRect>& areas) {
  if (!was.empty() && !now.empty()) {
    const int left = std::min(was.x, now.x), top = std::min(was.y, now.y);
    const ScreenRect both{left, top, std::max(was.x + was.w, now.x + now.w) - left,
                          std::max(was.y + was.h, now.y + now.h) - top};
    // Two 16 x 16 places 4 pixels apart in a row join to 20 x 16 = 320 pixels, within the 512 of
    // both, so one rectangle does. A diagonal move of 8 each way gives 24 x 24 = 576, so they stay
    // two.
    if (Area(both) <= Area(was) + Area(now)) {
      areas.push_back(both);
      return;
    }
  }
  areas.push_back(was);
  areas.push_back(now);
}

}  // namespace

std::array<uint32_t, 256> PaletteColours() {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    pc::Rgb8 c = pc::ToRgb8(pc::kDefaultPalette[i]);
    colours[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  }
  return colours;
}

std::vector<ScreenRect> ChangedBands(const pc::ScreenChanges& changes) {
  std::vector<ScreenRect> bands;
  if (!changes.any) return bands;
  int top = -1, first = 0, last = 0;
  // The loop runs one row past the screen, and that row counts as unwritten, so a run reaching the
  // bottom edge is closed too. Rows 10 and 11 with spans 5..9 and 3..7 give the band {3, 10, 7,
  // 2}.
  for (int y = 0; y <= pc::kScreenHeight; ++y) {
    const bool written = y < pc::kScreenHeight && !changes.rows[static_cast<size_t>(y)].empty();
    if (written) {
      const pc::RowSpan& row = changes.rows[static_cast<size_t>(y)];
      if (top < 0) {
        top = y, first = row.first, last = row.last;
      } else {
        first = std::min<int>(first, row.first), last = std::max<int>(last, row.last);
      }
    } else if (top >= 0) {
      bands.push_back({first, top, last - first + 1, y - top});
      top = -1;
    }
  }
  return bands;
}

ScreenRect PointerArea(const PointerView& pointer) {
  if (!pointer.shown) return {};
  // Each edge is clipped by itself, so a pointer partly off the screen keeps just its visible
  // part, and one wholly outside fails the test below.
  const int left = std::max(0, pointer.x_px - pc::kDefaultPointer.hot_x);
  const int top = std::max(0, pointer.y_px - pc::kDefaultPointer.hot_y);
  const int right = std::min(pc::kScreenWidth, pointer.x_px - pc::kDefaultPointer.hot_x + 16);
  const int bottom = std::min(pc::kScreenHeight, pointer.y_px - pc::kDefaultPointer.hot_y + 16);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Presenter::Presenter(const std::array<uint32_t, 256>& colours) : colours_(colours) {}

const std::vector<Rect>& Presenter::Present(const pc::Screen::Pixels& screen,
                                            const pc::ScreenChanges& changes,
                                            const PointerView& pointer, const TextConsole& console,
                                            const PixelTarget& target) {
  // The caller gets a reference to this list, so its contents last only until the next call.
  updated_.clear();
  if (target.w != target_size_.w || target.h != target_size_.h || target.fill != filled_) {
    target_size_ = {target.w, target.h};
    filled_ = target.fill;
    scaler_ =
        Scaler(target.fill ? Rect{0, 0, target.w, target.h} : DestinationRect(target.w, target.h));
    whole_ = true;
  }
  const bool moved = !(pointer == pointer_);
  // The report's text lies over everything: draw it all again with it.
  if (whole_ || (!console.empty() && (changes.any || moved))) {
    PresentWhole(screen, pointer, console, target);
    return updated_;
  }
  // A change in the console's text alone also ends here, so it takes an Invalidate to have it
  // drawn.
  if (!changes.any && !moved) return updated_;

  areas_ = ChangedBands(changes);
  // The pointer is drawn again wherever it is, so its pixels are taken
  // fresh from the screen before it goes on.
  AddPointerPlaces(moved ? PointerArea(pointer_) : ScreenRect{}, PointerArea(pointer), areas_);
  // All areas are copied before the pointer goes on, and the pointer goes on before any area is
  // scaled: a later copy could wipe it out, and an earlier Draw would miss it.
  for (const ScreenRect& area : areas_) {
    if (!area.empty()) CopyArea(screen, shown_, area);
  }
  if (pointer.shown) pc::OverlayPointer(shown_, pointer.x_px, pointer.y_px);
  pointer_ = pointer;
  for (const ScreenRect& area : areas_) {
    if (area.empty()) continue;
    scaler_.Draw(shown_, area, colours_, target);
    updated_.push_back(scaler_.Cover(area));
  }
  return updated_;
}

void Presenter::PresentWhole(const pc::Screen::Pixels& screen, const PointerView& pointer,
                             const TextConsole& console, const PixelTarget& target) {
  whole_ = false;
  pointer_ = pointer;
  // The full copy also removes an old pointer or report text, so later partial draws start from
  // what the target now shows.
  shown_ = screen;
  if (pointer.shown) pc::OverlayPointer(shown_, pointer.x_px, pointer.y_px);
  if (!console.empty()) console.DrawOver(shown_);
  // Black only where the picture does not go: a first frame touches each
  // new page of the surface once.
  const Rect& d = scaler_.destination();
  for (int y = 0; y < target.h; ++y) {
    // The product is taken in ptrdiff_t so that the offset into a large surface is not limited to
    // the range of int.
    uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch_px;
    if (y < d.y || y >= d.y + d.h) {
      std::fill_n(row, target.w, 0xFF000000u);
    } else {
      std::fill_n(row, d.x, 0xFF000000u);
      std::fill_n(row + d.x + d.w, target.w - d.x - d.w, 0xFF000000u);
    }
  }
  scaler_.Draw(shown_, {0, 0, pc::kScreenWidth, pc::kScreenHeight}, colours_, target);
  if (target.w > 0 && target.h > 0) updated_.push_back({0, 0, target.w, target.h});
}

}  // namespace hosts
