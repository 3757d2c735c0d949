/*
 * Turns SDL events into changes of the PC's mouse, keyboard and close request, and hands back what
 * only the window's owner can do: map a pointer position, lay out again, switch fullscreen or
 * mute. The returned input flag tells the host whether the event ends a pause or key wait. In a
 * replay, pointer, button and key events are kept from the PC, so only closing, window events and
 * the two switches get through.
 */
#include "hosts/sdl/sdl_input.h"

#include <SDL.h>

#include "hosts/sdl/sdl_keys.h"

namespace hosts::sdl {

WindowRequests SdlInput::Handle(const SDL_Event& event, pc::Pc& pc) {
  WindowRequests asks;
  if (watching_) {
    switch (event.type) {
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
        return asks;
      // Returns before key_input_ is reached, so a key pressed during a replay leaves no state
      // there.
      case SDL_KEYDOWN:
        return WatchedKey(event, pc);
      default:
        break;  // closing and the window's own events are as when playing
    }
  }
  switch (event.type) {
    case SDL_QUIT:
      pc.RequestClose();
      asks.input = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          pc.RequestClose();
          asks.input = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          key_input_.FocusLost();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          // Only a request: several of these in one wake cost the host a single new layout.
          asks.relayout = true;
          break;
        default:
          break;  // the pointer entering or leaving, focus: nothing to draw
      }
      break;
    case SDL_MOUSEMOTION:
      // input stays false, so moving the pointer alone does not end a pause.
      asks.pointer = WindowPoint{event.motion.x, event.motion.y};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Stays 0 for a button other than these three; the event still reports its position and
      // counts as input.
      uint16_t bit = 0;
      if (event.button.button == SDL_BUTTON_LEFT) bit = pc::kLeftButton;
      if (event.button.button == SDL_BUTTON_RIGHT) bit = pc::kRightButton;
      if (event.button.button == SDL_BUTTON_MIDDLE) bit = pc::kMiddleButton;
      // The hold state decides which buttons show as down, and it also advances in WaitBegins, so
      // both must go through buttons_ rather than set the mouse's buttons directly.
      buttons_ = NextPressHold(
          buttons_, event.type == SDL_MOUSEBUTTONDOWN ? HoldEvent::kPress : HoldEvent::kRelease,
          bit);
      pc.mouse.SetButtons(buttons_.down);
      asks.pointer = WindowPoint{event.button.x, event.button.y};
      asks.input = true;
      break;
    }
    case SDL_KEYDOWN: {
      const KeyInput::Step step =
          key_input_.KeyDown(HostKeyFromSdl(event.key.keysym.sym),
                             KeyModifiersFromSdl(event.key.keysym.mod), pc.keyboard);
      // A held switch flips once.
      asks.toggle_fullscreen = step.toggle_fullscreen && event.key.repeat == 0;
      asks.toggle_mute = step.toggle_mute && event.key.repeat == 0;
      asks.input = step.pressed;
      break;
    }
    case SDL_KEYUP:
      asks.input = key_input_.KeyUp(HostKeyFromSdl(event.key.keysym.sym), pc.keyboard);
      break;
    case SDL_TEXTINPUT:
      asks.input = key_input_.Text(event.text.text, pc.keyboard);
      break;
    default:
      break;
  }
  return asks;
}

// The host calls this at the start of a wait, before it takes that wait's events.
void SdlInput::WaitBegins(pc::MouseDriver& mouse) {
  if (watching_) return;  // the buttons shown are the recording's
  buttons_ = NextPressHold(buttons_, HoldEvent::kWaitBegins);
  mouse.SetButtons(buttons_.down);
}

WindowRequests SdlInput::WatchedKey(const SDL_Event& event, pc::Pc& pc) {
  WindowRequests asks;
  const HostKey key = HostKeyFromSdl(event.key.keysym.sym);
  if (key.kind == HostKey::Kind::kEscape) {
    pc.RequestClose();
    asks.input = true;
    return asks;
  }
  // Only the key's role is read, and pc.keyboard is not passed on, so the switches work without
  // the PC seeing a key.
  const KeyRole role = ReadKeyDown(key, KeyModifiersFromSdl(event.key.keysym.mod)).role;
  asks.toggle_fullscreen = role == KeyRole::kFullscreen && event.key.repeat == 0;
  asks.toggle_mute = role == KeyRole::kMute && event.key.repeat == 0;
  return asks;
}

}  // namespace hosts::sdl
