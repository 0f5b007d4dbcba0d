/*
 * Replaces the Xlib error handler so that errors about the watched window set gone and run the
 * callback once. Before that, other errors go to the previous handler. Where X11 is not built in,
 * the functions do nothing and report false.
 */
#include "platform/render/x11_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#if defined(CR_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler previousHandler = nullptr;
::Window watched = 0;
bool gone = false;
void (*goneCallback)() = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  bool aboutTheWindow = error->resourceid == watched &&
                        (error->error_code == BadWindow || error->error_code == BadDrawable);
  if (aboutTheWindow && !gone) {
    gone = true;
    if (goneCallback) goneCallback();
  }
  // Once the window is gone every request that drew into it fails; none of that matters now.
  if (gone) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void WatchX11Window(SDL_Window* window, void (*onGone)()) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // A non-zero watched also marks that a watch is in place, so a second call cannot make OnXError
  // its own previous handler.
  if (!window || watched != 0 || !driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Window and callback are set before the handler goes in, as it reads both.
  watched = info.info.x11.window;
  goneCallback = onGone;
  previousHandler = XSetErrorHandler(OnXError);
}

bool X11WindowGone() {
  return gone;
}

#else

void WatchX11Window(SDL_Window*, void (*)()) {}
bool X11WindowGone() {
  return false;
}

#endif
