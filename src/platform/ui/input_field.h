#pragma once
// A one-line text field: a Graphic background with a Text child that shows the text (or a
// placeholder while it is empty). A click or tap on it, or Submit while it is selected, starts
// editing: text input goes on (a phone shows its keyboard), a caret blinks after the text, typed
// text is added up to characterLimit characters, Backspace takes off the last character, Enter
// (or Submit) confirms and Escape (or Cancel) puts back the text it had before. A press anywhere
// else ends editing and keeps the text. With selectAllOnFocus, editing starts with the whole text
// selected: the first letter typed replaces it, Backspace or Delete clears it, an arrow, Home or
// End keeps it and puts the caret at the end. Texts are UTF-8 and counted in characters (code
// points); control characters and broken UTF-8 are never taken in.
//
// While a field edits, keyboard and gamepad navigation, Submit and Cancel are its own: the event
// system leaves them alone in that frame and in the frame editing ends, so the Escape that cancels
// editing does not also close the window around it.

#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

class Text;

class InputField : public Cloneable<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ISubmitHandler {
 public:
  /// Shows the text.
  Ref<Text> textComponent;
  /// Shown instead while the text is empty and the field is not edited; may be empty.
  Ref<Text> placeholder;
  /// The caret, drawn at the end of the text while editing; its rectangle sits in the text's.
  Ref<Graphic> caret;
  /// Shown behind the text while the whole of it is selected; its rectangle sits in the text's.
  Ref<Graphic> selectionHighlight;
  /// Editing starts with the whole text selected, so typing replaces it.
  bool selectAllOnFocus = false;
  /// Most characters the text holds; 0: no limit.
  int characterLimit = 0;
  /// Seconds of one on-and-off blink of the caret.
  float caretBlinkPeriod = 1.0f;
  /// A held Backspace repeats after this many seconds, then every backspaceRepeatInterval.
  float backspaceRepeatDelay = 0.5f;
  float backspaceRepeatInterval = 0.05f;

  /// The text changed (typing, Backspace, Escape putting the old text back, SetText).
  UIEvent<const std::string&> onValueChanged;
  /// Editing ended, however (Enter, Escape, a press elsewhere, the field hidden).
  UIEvent<const std::string&> onEndEdit;
  /// Enter or Submit confirmed the text (after onEndEdit).
  UIEvent<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  /// Cleaned and cut to characterLimit; listeners hear of a change.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const { return editing_; }
  /// The whole text is selected (typing replaces it).
  bool allSelected() const { return editing_ && allSelected_; }
  /// Starts editing (nothing when hidden or not interactable).
  void ActivateInputField();
  /// Ends editing and keeps the text.
  void DeactivateInputField();

  /// A field edits now, or stopped editing in this frame: keys and Submit/Cancel are its own.
  static bool capturingKeys();

  /// Characters (code points) of UTF-8 text.
  static int CharacterCount(const std::string& text);
  /// Text without broken UTF-8 and without control characters.
  static std::string CleanText(const std::string& text);
  /// Cut to at most limit characters (limit 0: as it is).
  static std::string Truncated(const std::string& text, int limit);
  /// Without its last character.
  static std::string WithoutLastCharacter(const std::string& text);

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;

 private:
  void Set(const std::string& text, bool notify);
  void Type(const std::string& typed);
  void Backspace();
  void EndEdit(bool restore, bool submit);
  bool PressedElsewhere() const;
  void ShowText();
  void PlaceCaret();
  void PlaceSelection();

  std::string text_;
  std::string before_;
  bool editing_ = false;
  bool allSelected_ = false;
  int64_t startFrame_ = -1;
  float blink_ = 0;
  bool backspaceDown_ = false;
  float backspaceHeld_ = 0;
  float nextRepeat_ = 0;
  static inline Ref<InputField> editingField_;
  static inline int64_t endedFrame_ = -1;
};
