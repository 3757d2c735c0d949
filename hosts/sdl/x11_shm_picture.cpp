#include "hosts/sdl/x11_shm_picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace hosts::sdl {

struct X11ShmPicture::Segment {
  XShmSegmentInfo info{};
};

namespace {

// XShmAttach fails only as an error from the server, after the call.
bool g_attach_failed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  g_attach_failed = true;
  return 0;
}

// Shared memory works only with a server on this machine.
bool LocalDisplay(Display* display) {
  const char* name = DisplayString(display);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

}  // namespace

std::unique_ptr<X11ShmPicture> X11ShmPicture::For(SDL_Window* window) {
#if !defined(SDL_VIDEO_DRIVER_X11)
  (void)window;
  return nullptr;
#else
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (!LocalDisplay(display) || !XShmQueryExtension(display) ||
      XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0 ||
      attributes.visual == nullptr || attributes.visual->red_mask != 0xFF0000 ||
      attributes.visual->green_mask != 0xFF00 || attributes.visual->blue_mask != 0xFF ||
      attributes.width <= 0 || attributes.height <= 0) {
    return nullptr;
  }
  const Size size{attributes.width, attributes.height};
  std::unique_ptr<X11ShmPicture> picture(new X11ShmPicture);
  picture->display_ = display;
  picture->window_ = info.info.x11.window;
  picture->segment_ = std::make_unique<Segment>();
  XShmSegmentInfo& segment = picture->segment_->info;
  XImage* image = XShmCreateImage(
      display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
      &segment, static_cast<unsigned>(size.w), static_cast<unsigned>(size.h));
  if (image == nullptr) return nullptr;
  picture->image_ = image;
  if (image->bits_per_pixel != 32) return nullptr;
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                         IPC_CREAT | 0600);
  if (segment.shmid < 0) return nullptr;
  void* memory = shmat(segment.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(segment.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  segment.shmaddr = image->data = static_cast<char*>(memory);
  segment.readOnly = False;
  g_attach_failed = false;
  XErrorHandler previous = XSetErrorHandler(NoteAttachError);
  const bool attached = XShmAttach(display, &segment) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  // Marked for removal once the server has it too: the memory goes when
  // both have let go, and nothing is left behind by a crash.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached || g_attach_failed) {
    shmdt(segment.shmaddr);
    segment.shmaddr = nullptr;
    return nullptr;
  }
  picture->gc_ = XCreateGC(display, picture->window_, 0, nullptr);
  if (picture->gc_ == nullptr) return nullptr;
  picture->size_ = size;
  picture->completion_type_ = XShmGetEventBase(display) + ShmCompletion;
  return picture;
#endif
}

X11ShmPicture::~X11ShmPicture() {
  Display* display = static_cast<Display*>(display_);
  XShmSegmentInfo* segment = segment_ ? &segment_->info : nullptr;
  if (segment != nullptr && segment->shmaddr != nullptr) {
    XShmDetach(display, segment);
    XSync(display, False);  // the server lets go before the memory goes
    shmdt(segment->shmaddr);
  }
  if (image_ != nullptr) {
    XImage* image = static_cast<XImage*>(image_);
    image->data = nullptr;  // the segment's, not Xlib's
    XDestroyImage(image);
  }
  if (gc_ != nullptr) XFreeGC(display, static_cast<GC>(gc_));
}

PixelTarget X11ShmPicture::Pixels() {
  Display* display = static_cast<Display*>(display_);
  // Xlib widens serials to 64 bits, so the comparison holds for the run.
  if (put_serial_ != 0 && LastKnownRequestProcessed(display) < put_serial_) XSync(display, False);
  put_serial_ = 0;
  XImage* image = static_cast<XImage*>(image_);
  return {.pixels = reinterpret_cast<uint32_t*>(image->data),
          .pitch_px = image->bytes_per_line / 4,
          .w = size_.w,
          .h = size_.h};
}

void X11ShmPicture::Put(std::span<const Rect> rects) {
  if (rects.empty()) return;
  Display* display = static_cast<Display*>(display_);
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    const bool last = i + 1 == rects.size();
    if (last) put_serial_ = NextRequest(display);
    // The last asks for a completion, so that something comes back to
    // tell of it even when nothing else does.
    XShmPutImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), r.x, r.y,
                 r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                 last ? True : False);
  }
  // Sent as the extension libraries send: XFlush would read the connection
  // again after writing, for events that the next frame reads anyway.
  LockDisplay(display);
  _XSend(display, nullptr, 0);
  UnlockDisplay(display);
}

}  // namespace hosts::sdl
