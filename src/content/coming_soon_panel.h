#pragma once
// The window the menu screens show for a part of the game this build does not have: a title,
// one line and a Close button over a shade that catches touches.

class MenuWindow;
class Transform;

/// Builds the window, hidden, into a full-screen canvas root.
MenuWindow* BuildComingSoonPanel(Transform* root);
