// SDL's events as the PC's input, with what each asks of the window: one
// event at a time from a fresh start, then the runs where the order counts
// (a tap within one wait, a held switch).
#include "hosts/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace hosts::sdl {
namespace {

SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<uint8_t>(id);
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Button(uint32_t type, uint8_t button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Key(uint32_t type, SDL_Keycode sym, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

struct Seen {
  bool closing = false;
  uint16_t buttons = 0;
  uint64_t presses = 0;
  int keys = 0;  // in the buffer
};

struct AloneCase {
  const char* what;
  SDL_Event event;
  WindowRequests asks;
  Seen seen;
};

// Each event handed to a fresh input, playing or watching a replay.
void ExpectEachAlone(std::span<const AloneCase> cases, bool watching) {
  for (const auto& c : cases) {
    headless::HeadlessHost host(0);
    pc::Pc pc(host);
    SdlInput input;
    input.set_watching(watching);
    EXPECT_EQ(input.Handle(c.event, pc), c.asks) << c.what;
    EXPECT_EQ(pc.closing(), c.seen.closing) << c.what;
    EXPECT_EQ(pc.mouse.buttons(), c.seen.buttons) << c.what;
    EXPECT_EQ(pc.keyboard.presses(), c.seen.presses) << c.what;
    EXPECT_EQ(pc.keyboard.size(), c.seen.keys) << c.what;
  }
}

const WindowRequests kNothing{};
const WindowRequests kInput{.input = true};
const WindowRequests kRelayout{.relayout = true};

TEST(SdlInput, EachEventAlone) {
  const AloneCase cases[] = {
      {"quit", Quit(), kInput, {.closing = true}},
      {"the window manager closes the window",
       Window(SDL_WINDOWEVENT_CLOSE),
       kInput,
       {.closing = true}},
      {"shown", Window(SDL_WINDOWEVENT_SHOWN), kRelayout, {}},
      {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), kRelayout, {}},
      {"resized", Window(SDL_WINDOWEVENT_RESIZED), kRelayout, {}},
      {"size changed", Window(SDL_WINDOWEVENT_SIZE_CHANGED), kRelayout, {}},
      {"maximized", Window(SDL_WINDOWEVENT_MAXIMIZED), kRelayout, {}},
      {"restored", Window(SDL_WINDOWEVENT_RESTORED), kRelayout, {}},
      {"the pointer enters", Window(SDL_WINDOWEVENT_ENTER), kNothing, {}},
      {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), kNothing, {}},
      {"a move", Motion(100, 50), {.pointer = WindowPoint{100, 50}}, {}},
      {"left button down",
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
       {.input = true, .pointer = WindowPoint{10, 20}},
       {.buttons = pc::kLeftButton}},
      {"right button down",
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 21),
       {.input = true, .pointer = WindowPoint{11, 21}},
       {.buttons = pc::kRightButton}},
      {"middle button down",
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 12, 22),
       {.input = true, .pointer = WindowPoint{12, 22}},
       {.buttons = pc::kMiddleButton}},
      {"a side button, which the driver lacks",
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 13, 23),
       {.input = true, .pointer = WindowPoint{13, 23}},
       {}},
      {"a character key: its text brings it", Key(SDL_KEYDOWN, SDLK_a), kNothing, {}},
      {"its text", Text("a"), kInput, {.presses = 1, .keys = 1}},
      {"Enter", Key(SDL_KEYDOWN, SDLK_RETURN), kInput, {.presses = 1, .keys = 1}},
      {"Shift: a press that stores nothing", Key(SDL_KEYDOWN, SDLK_LSHIFT), kInput, {.presses = 1}},
      {"F11: the host's fullscreen switch",
       Key(SDL_KEYDOWN, SDLK_F11),
       {.toggle_fullscreen = true},
       {}},
      {"Alt+Enter", Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), {.toggle_fullscreen = true}, {}},
      {"F11 held: its repeats are no switch",
       Key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1),
       kNothing,
       {}},
      {"Ctrl+M: the host's sound switch",
       Key(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL),
       {.toggle_mute = true},
       {}},
      {"Ctrl+M held", Key(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL, 1), kNothing, {}},
      {"Esc: a key for the game", Key(SDL_KEYDOWN, SDLK_ESCAPE), kInput, {.presses = 1, .keys = 1}},
  };
  ExpectEachAlone(cases, false);
}

// Watching a replay the program's input is the recording's: the viewer's
// pointer, buttons and keys reach nothing, Esc and a close end the replay,
// and the window still lays itself out and takes the host's switches.
TEST(SdlInput, WatchingGivesThePcNoInputOfItsOwn) {
  const AloneCase cases[] = {
      {"quit", Quit(), kInput, {.closing = true}},
      {"the window manager closes the window",
       Window(SDL_WINDOWEVENT_CLOSE),
       kInput,
       {.closing = true}},
      {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), kRelayout, {}},
      {"resized", Window(SDL_WINDOWEVENT_RESIZED), kRelayout, {}},
      {"a move", Motion(100, 50), kNothing, {}},
      {"left button down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), kNothing, {}},
      {"left button up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20), kNothing, {}},
      {"a character key", Key(SDL_KEYDOWN, SDLK_a), kNothing, {}},
      {"its text", Text("a"), kNothing, {}},
      {"Enter", Key(SDL_KEYDOWN, SDLK_RETURN), kNothing, {}},
      {"Shift", Key(SDL_KEYDOWN, SDLK_LSHIFT), kNothing, {}},
      {"Alt, which would count at its release", Key(SDL_KEYUP, SDLK_LALT), kNothing, {}},
      {"Esc ends the replay", Key(SDL_KEYDOWN, SDLK_ESCAPE), kInput, {.closing = true}},
      {"Esc with Shift", Key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LSHIFT), kInput, {.closing = true}},
      {"F11", Key(SDL_KEYDOWN, SDLK_F11), {.toggle_fullscreen = true}, {}},
      {"Alt+Enter", Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), {.toggle_fullscreen = true}, {}},
      {"F11 held", Key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1), kNothing, {}},
      {"Ctrl+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL), {.toggle_mute = true}, {}},
      {"Ctrl+M held", Key(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL, 1), kNothing, {}},
  };
  ExpectEachAlone(cases, true);
}

// The buttons the viewer's PC holds are the recording's: neither a tap of
// the viewer nor the start of a wait changes them.
TEST(SdlInput, WatchingLeavesTheRecordedButtons) {
  headless::HeadlessHost host(0);
  pc::Pc pc(host);
  SdlInput input;
  input.set_watching(true);
  pc.mouse.SetButtons(pc::kLeftButton);
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), pc);
  input.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5), pc);
  input.WaitBegins(pc.mouse);
  EXPECT_EQ(pc.mouse.buttons(), pc::kLeftButton);
}

// A press and release within one wait keep the button down until the next
// wait begins; a release in a later wait counts at once.
TEST(SdlInput, ATapWithinOneWaitIsHeldUntilTheNextWait) {
  headless::HeadlessHost host(0);
  pc::Pc pc(host);
  SdlInput input;
  input.WaitBegins(pc.mouse);
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), pc);
  input.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5), pc);
  EXPECT_EQ(pc.mouse.buttons(), pc::kLeftButton);
  input.WaitBegins(pc.mouse);
  EXPECT_EQ(pc.mouse.buttons(), 0);
  input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), pc);
  input.WaitBegins(pc.mouse);
  input.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5), pc);
  EXPECT_EQ(pc.mouse.buttons(), 0);
}

// Keys held while the window had no focus were not meant for it: an Alt
// pressed before the focus went is no press at its release.
TEST(SdlInput, AnAltPressedBeforeTheFocusWentIsNoPress) {
  headless::HeadlessHost host(0);
  pc::Pc pc(host);
  SdlInput input;
  input.Handle(Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), pc);
  input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), pc);
  EXPECT_FALSE(input.Handle(Key(SDL_KEYUP, SDLK_LALT), pc).input);
  EXPECT_EQ(pc.keyboard.presses(), 0u);
}

}  // namespace
}  // namespace hosts::sdl
