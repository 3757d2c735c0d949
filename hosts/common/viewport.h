#pragma once
// Where the 320 x 200 screen sits in the window, and the way back from a
// window position to the mouse driver's coordinates.
//
// Mode 13h fills a 4:3 monitor, so each pixel shows 1.2 times as tall as it
// is wide. The screen takes the largest 4:3 rectangle that fits the drawable
// area, centred, with black bars on the other sides.

namespace hosts {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

struct DriverPoint {
  int x = 0;  // 0..638, even
  int y = 0;  // 0..199
  bool operator==(const DriverPoint&) const = default;
};

struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};

// The largest 4:3 rectangle inside a window of w x h pixels, centred.
// Empty for an empty window.
Rect DestinationRect(int window_w, int window_h);

// The driver position under the window pixel (x, y): the screen pixel drawn
// there (see scaler.h), x doubled; points outside the rectangle clamp to its edge.
DriverPoint WindowToDriver(int x, int y, const Rect& rect);

// The first window size: the largest of 640 x 480, 960 x 720 and 1280 x 960
// that fits the usable desktop area, else the smallest.
Size InitialWindowSize(int usable_w, int usable_h);

}  // namespace hosts
