#pragma once
// SDL's key codes and modifier bits as the host-neutral keys of key_map.h.

#include <cstdint>

#include "hosts/common/key_map.h"

namespace hosts::sdl {

// `keycode` is an SDL_Keycode.
HostKey HostKeyFromSdl(int32_t keycode);
// `modifiers` are SDL_Keymod bits.
KeyModifiers KeyModifiersFromSdl(uint16_t modifiers);

}  // namespace hosts::sdl
