#include "menus/menu_window.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void MenuWindow::Open(const std::string& /*page*/) {
  // In front of what was built after it.
  transform()->SetAsLastSibling();
  gameObject()->SetActive(true);
}

void MenuWindow::Close() {
  gameObject()->SetActive(false);
}

bool MenuWindow::IsOpen() const {
  return gameObject()->activeInHierarchy();
}
