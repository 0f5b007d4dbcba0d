/*
 * Edits a single line of UTF-8 text, adding and erasing at its end. A click or Submit starts
 * through ActivateInputField; Update then passes typed text and keys to Type and Backspace, and
 * editing stops through EndEdit, which raises the closing events. Text changes pass through Set,
 * which cleans, cuts and notifies. The fields share editingField_, so starting one ends another,
 * and LateUpdate refreshes the label, caret and highlight after the frame's edits.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// The caret's gap after the last letter, canvas units.
constexpr float CARET_GAP = 3;

/// Reads the code point at text[i] and moves i past it; false at broken UTF-8 (i moves one byte).
bool NextCodePoint(const std::string& text, size_t& i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  // The lead byte tells how many continuation bytes follow: 0xC3 gives 1 and 0xE2 gives 2, while a
  // stray continuation byte gives -1.
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
    ++i;
    return false;
  }
  // The mask keeps the lead byte's payload bits; E2 82 AC starts as 2, then becomes 0x82 and
  // finally 0x20AC.
  cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr uint32_t SMALLEST[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses values written with more bytes than needed (C0 80 for zero), values above the Unicode
  // range and surrogate halves.
  if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += 1 + extra;
  return true;
}

bool IsControl(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

/// Where a line of text `width` wide starts in a box `box` wide, by the text's alignment.
float LineStart(TextAnchor a, float box, float width) {
  if (a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter || a == TextAnchor::LowerCenter)
    return (box - width) / 2;
  if (a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight)
    return box - width;
  return 0;
}

bool WentDown(const char* control) {
  return Input::GetButtonDown(control);
}

}  // namespace

int InputField::CharacterCount(const std::string& text) {
  int n = 0;
  // Counts code points by skipping continuation bytes, so a letter followed by a separate
  // combining accent counts as two.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string InputField::CleanText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t from = i;
    uint32_t cp = 0;
    if (NextCodePoint(text, i, cp) && !IsControl(cp)) out.append(text, from, i - from);
  }
  return out;
}

std::string InputField::Truncated(const std::string& text, int limit) {
  // A limit of zero or less means no limit.
  if (limit <= 0) return text;
  int n = 0;
  // The cut falls on the first byte of the character past the limit, so none is split: "aéb" with
  // limit 2 is cut at byte 3.
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++n > limit)
      return text.substr(0, i);
  return text;
}

std::string InputField::WithoutLastCharacter(const std::string& text) {
  // Steps back over continuation bytes to just after the lead byte, then drops that too: "aé" is
  // three bytes and leaves "a".
  size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  return text.substr(0, end > 0 ? end - 1 : 0);
}

bool InputField::capturingKeys() {
  InputField* f = editingField_.get();
  // Stays true for the rest of the frame in which editing ended, so callers can keep the key that
  // closed the field from acting a second time.
  return (f && f->editing_) || endedFrame_ == Time::frameCount;
}

void InputField::Set(const std::string& text, bool notify) {
  std::string now = Truncated(CleanText(text), characterLimit);
  // Typing into a full field changes nothing after the cut, so no event is raised.
  if (now == text_) return;
  text_ = std::move(now);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& text) {
  Set(text, true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  Set(text, false);
}

void InputField::ActivateInputField() {
  if (editing_ || !isActiveAndEnabled() || !IsInteractable()) return;
  // The other field must finish first: its EndEdit clears editingField_ and stops text input,
  // which would undo this field's start if it came later.
  if (InputField* other = editingField_.get(); other && other != this)
    other->DeactivateInputField();
  editing_ = true;
  editingField_ = this;
  before_ = text_;
  allSelected_ = selectAllOnFocus && !text_.empty();
  startFrame_ = Time::frameCount;
  blink_ = 0;
  backspaceDown_ = false;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  Input::StartTextInput();
  ShowText();
}

void InputField::DeactivateInputField() {
  EndEdit(false, false);
}

void InputField::EndEdit(bool restore, bool submit) {
  if (!editing_) return;
  // Cleared before the callbacks run, so a handler that ends the edit again returns at once and
  // the events are not repeated.
  editing_ = false;
  allSelected_ = false;
  endedFrame_ = Time::frameCount;
  if (editingField_.get() == this) {
    editingField_ = nullptr;
    Input::StopTextInput();
  }
  // Restoring comes before onEndEdit, so listeners there receive the old text; onValueChanged also
  // fires if it differs.
  if (restore) Set(before_, true);
  ShowText();
  onEndEdit.Invoke(text_);
  if (submit) onSubmit.Invoke(text_);
}

void InputField::Type(const std::string& typed) {
  std::string clean = CleanText(typed);
  // Input made up of control characters alone leaves a selected text in place.
  if (clean.empty()) return;
  // What does not fit is dropped (Set cuts to the limit); a selected text is replaced.
  Set(allSelected_ ? clean : text_ + clean, true);
  allSelected_ = false;
  blink_ = 0;
}

void InputField::Backspace() {
  if (text_.empty()) return;
  Set(allSelected_ ? std::string() : WithoutLastCharacter(text_), true);
  allSelected_ = false;
  blink_ = 0;
}

bool InputField::PressedElsewhere() const {
  EventSystem* es = EventSystem::current();
  // Without an event system a press cannot be located, so it does not end the edit.
  if (!es) return false;
  for (const PointerEvent& e : Input::pointerEvents()) {
    if (e.type != PointerEvent::Type::Down) continue;
    GameObject* hit = EventSystem::RaycastScreen(es->ToScreen(e));
    // A press that hits nothing also counts as elsewhere.
    if (!hit || !hit->transform()->IsChildOf(transform())) return true;
  }
  return false;
}

void InputField::Update() {
  if (!editing_) return;
  // A field made non-interactable while editing closes but keeps what was typed.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // The press that started editing (Submit, Enter) is not also its end.
  bool fresh = startFrame_ == Time::frameCount;
  // Typed text goes in before the closing keys are checked, so letters arriving in the same frame
  // as Enter are part of what is submitted.
  if (!Input::inputString().empty()) Type(Input::inputString());
  if (fresh) return;
  // The caret sits at the end with nothing after it, so Delete acts just on a selected text.
  if (allSelected_ && WentDown("Key:Delete")) Backspace();
  // The caret keys let go of the selection and leave the caret at the end.
  for (const char* key : {"Key:Left", "Key:Right", "Key:Home", "Key:End"})
    if (WentDown(key)) allSelected_ = false;
  // Backspace takes one character a press, and repeats while held.
  if (WentDown("Key:Backspace")) {
    Backspace();
    backspaceHeld_ = 0;
    nextRepeat_ = backspaceRepeatDelay;
    backspaceDown_ = true;
  } else if (backspaceDown_ && Input::GetButton("Key:Backspace")) {
    backspaceHeld_ += Time::unscaledDeltaTime;
    // Catches up after a long frame: with delay 0.5 and interval 0.1, a held time jumping from
    // 0.45 to 0.75 erases three characters. The 0.01 floor keeps a zero interval from looping
    // forever.
    for (; backspaceHeld_ >= nextRepeat_; nextRepeat_ += std::max(0.01f, backspaceRepeatInterval))
      Backspace();
  } else {
    backspaceDown_ = false;
  }
  // Cancelling wins over submitting, and both win over a press elsewhere, which keeps the text but
  // raises no onSubmit.
  if (WentDown("Key:Escape") || WentDown("Cancel")) {
    EndEdit(true, false);
  } else if (WentDown("Key:Return") || WentDown("Key:Keypad Enter") || WentDown("Submit")) {
    EndEdit(false, true);
  } else if (PressedElsewhere()) {
    DeactivateInputField();
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (editing_) blink_ += Time::unscaledDeltaTime;
  ShowText();
  PlaceCaret();
  PlaceSelection();
}

void InputField::OnDisable() {
  EndEdit(false, false);
  Selectable::OnDisable();
  // EndEdit does not touch the caret or highlight, so both are hidden here.
  if (Graphic* c = caret.get()) c->SetEnabled(false);
  if (Graphic* h = selectionHighlight.get()) h->SetEnabled(false);
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
}

void InputField::OnSubmit() {
  ActivateInputField();
}

void InputField::ShowText() {
  if (Text* t = textComponent.get(); t && t->text != text_) t->text = text_;
  if (Text* p = placeholder.get()) p->SetEnabled(text_.empty() && !editing_);
}

void InputField::PlaceCaret() {
  Graphic* c = caret.get();
  if (!c) return;
  float period = std::max(0.1f, caretBlinkPeriod);
  // Lit for the first half of each period: with 1 second, 0.3 is on and 0.7 is off. Type and
  // Backspace reset blink_, so the caret stays visible while typing.
  bool on = editing_ && std::fmod(blink_, period) < period / 2;
  c->SetEnabled(on);
  Text* t = textComponent.get();
  RectTransform* cr = c->rectTransform();
  RectTransform* tr = t ? t->rectTransform() : nullptr;
  if (!on || !cr || !tr) return;
  float width = t->preferredWidth();
  float box = tr->rect().width;
  // Centred text 80 wide in a box of 200 starts at 60, which puts the caret at 143; the later min
  // holds it at the box's right edge when the text is too long.
  float x = LineStart(t->alignment, box, width) + width + CARET_GAP;
  cr->anchorMin = cr->anchorMax = {0, 0.5f};
  cr->pivot = {0, 0.5f};
  cr->anchoredPosition = {std::min(x, box), 0};
}

void InputField::PlaceSelection() {
  Graphic* h = selectionHighlight.get();
  if (!h) return;
  bool on = allSelected();
  h->SetEnabled(on);
  Text* t = textComponent.get();
  RectTransform* hr = h->rectTransform();
  RectTransform* tr = t ? t->rectTransform() : nullptr;
  if (!on || !hr || !tr) return;
  float box = tr->rect().width;
  // Text longer than the box is highlighted across the box's width, and the start then comes out
  // as 0 for each alignment.
  float width = std::min(t->preferredWidth(), box);
  float x = LineStart(t->alignment, box, width);
  hr->anchorMin = hr->anchorMax = {0, 0.5f};
  hr->pivot = {0, 0.5f};
  hr->anchoredPosition = {x, 0};
  hr->sizeDelta = {width, hr->sizeDelta.y};
}
