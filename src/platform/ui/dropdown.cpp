/*
 * Holds a chosen index and builds the list of choices on demand. Show creates a blocker and a list
 * directly under the root canvas, with one button per option; Hide destroys both, and a live list_
 * is what counts as expanded. Value changes go through Set, which clamps, updates the caption and
 * then notifies, so listeners find the caption already current.
 */
#include "platform/ui/dropdown.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options.size());
  // With 3 options, 7 becomes 2 and -1 becomes 0; an empty list gives 0.
  v = n > 0 ? Mathf::Clamp(v, 0, n - 1) : 0;
  int old = value_;
  value_ = v;
  RefreshShownValue();
  // Compares the clamped value, so a request beyond the end while the last option is chosen raises
  // no event.
  if (notify && old != value_) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) {
  Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
  Set(v, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Set directly, so clearing the options does not notify listeners.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* t = captionText.get();
  if (!t) return;
  t->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : "";
}

void Dropdown::Start() {
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs under the root canvas, not under this object, so it would stay on screen if it
  // were not closed here.
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::OnSubmit() {
  Show();
}

std::vector<Button*> Dropdown::itemButtons() const {
  std::vector<Button*> out;
  // Buttons destroyed since the list was built are skipped.
  for (auto& b : items_)
    if (b) out.push_back(b.get());
  return out;
}

void Dropdown::Show() {
  if (isExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
  Canvas* c = GetComponentInParent<Canvas>();
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!c || !self) return;
  c = c->rootCanvas();
  // Brings the layout up to date, since the list's place and width come from this object's
  // worldRect below.
  c->Refresh();
  Transform* root = c->transform();

  // A clear full-canvas blocker under the list: a click anywhere else closes the list.
  RectTransform* blocker = CreateUIObject("Blocker", root);
  blocker->StretchToParent();
  auto* bImg = blocker->gameObject()->AddComponent<Image>();
  bImg->color = Color::clear();
  blocker->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
  blocker_ = blocker->gameObject();

  // The list opens below the dropdown, as wide as it.
  Rect at = self->worldRect();
  // Three items of 60 with a padding of 10 make 3 * 60 + 20 = 200.
  float h = itemHeight * static_cast<float>(options.size()) + 2 * listPadding;
  RectTransform* list = CreateUIObject("Dropdown List", root);
  list->anchorMin = list->anchorMax = {0, 0};
  // The list's top-left corner is pinned to the dropdown's bottom-left corner, so it grows
  // downwards.
  list->pivot = {0, 1};
  list->sizeDelta = {at.width, h};
  list->anchoredPosition = {at.x, at.y};
  auto* listImage = list->gameObject()->AddComponent<Image>();
  listImage->color = listColor;
  if (listSprite) {
    listImage->sprite = listSprite;
    listImage->type = Image::Type::Sliced;
  }
  list_ = list->gameObject();
  items_.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    RectTransform* item = CreateUIObject("Item", list);
    item->anchorMin = {0, 1};
    item->anchorMax = {1, 1};
    item->pivot = {0.5f, 1};
    // The anchors span the list's width, so a negative width delta leaves listPadding free on both
    // sides.
    item->sizeDelta = {-2 * listPadding, itemHeight};
    // Offsets are measured down from the list's top: with padding 10 and height 60, item 2 starts
    // at -130.
    item->anchoredPosition = {0, -listPadding - itemHeight * static_cast<float>(i)};
    auto* img = item->gameObject()->AddComponent<Image>();
    img->color = i == static_cast<size_t>(value_) ? Color::Lerp(itemColor, Color::white(), 0.25f)
                                                  : itemColor;
    auto* b = item->gameObject()->AddComponent<Button>();
    // Captured by value, so each button keeps its own option index after the loop ends.
    int index = static_cast<int>(i);
    b->onClick.AddListener([this, index] {
      SetValue(index);
      Hide();
    });
    items_.push_back(b);
    RectTransform* label = CreateUIObject("Item Label", item);
    label->StretchToParent();
    label->SetOffsetMin({16, 0});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->text = options[i].text;
    t->fontSize = itemFontSize;
    t->color = itemTextColor;
    if (itemTextBold) t->fontStyle = Text::FontStyle::Bold;
    t->alignment = TextAnchor::MiddleLeft;
    t->raycastTarget = false;
  }
}

// Also works on a closed list, which OnDisable relies on.
void Dropdown::Hide() {
  // Destroyed now so that a closed list takes no more pointer events this frame.
  if (GameObject* l = list_.get()) DestroyImmediate(l);
  if (GameObject* b = blocker_.get()) DestroyImmediate(b);
  list_ = nullptr;
  blocker_ = nullptr;
  items_.clear();
}
