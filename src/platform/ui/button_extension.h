#pragma once
// Binds a button's click to a call with a fixed argument (a booster cell's slot, a level number).

#include <functional>

class Button;

namespace ButtonExtension {
/// Adds a listener that calls onClick(param); nothing for a null button.
void AddEventListener(Button* button, int param, std::function<void(int)> onClick);
}  // namespace ButtonExtension
