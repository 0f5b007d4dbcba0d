/*
 * Binds a fixed argument into a click listener that owns its callable.
 */
#include "platform/ui/button_extension.h"

#include "platform/ui/button.h"

namespace ButtonExtension {
void AddEventListener(Button* button, int param, std::function<void(int)> onClick) {
  if (!button || !onClick) return;
  button->onClick.AddListener([param, fn = std::move(onClick)] { fn(param); });
}
}  // namespace ButtonExtension
