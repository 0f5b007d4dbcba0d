#pragma once
// The demo's interface: a title, localised lines, a row of buttons, a music toggle, a language
// dropdown, a volume slider, a scrolling list and a radial reload gauge on a 1920x1080 canvas.
class DemoCart;
class MusicPlayer;

/// Builds the canvas with its event system; the widgets act on the cart and the music.
void BuildDemoPanel(DemoCart* cart, MusicPlayer* music);
