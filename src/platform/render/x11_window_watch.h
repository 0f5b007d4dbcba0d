#pragma once
// A window destroyed from outside the game (a window manager's kill, `xdotool windowclose`) is
// a close request, not a crash: on X11, Xlib's default answer to the errors that follow is to
// end the process at once, with no saves written. Where the game runs on X11 this watch takes
// those errors, asks the engine to quit, and lets the frames until then draw into nothing.

struct SDL_Window;

/// Starts watching window: onGone runs once, inside the failed X request, when the window has
/// been destroyed. Does nothing off X11 or for a second window.
void WatchX11Window(SDL_Window* window, void (*onGone)());
/// The watched window was destroyed from outside: closing it, or the video, would only raise
/// more X errors (after the watch is gone), so the process leaves them to the system.
bool X11WindowGone();
