/*
 * Turns a text script into a time-ordered list of actions and plays it back against the real-time
 * clock. Parse expands each line into one or two actions and sorts them; BeginFrame then walks the
 * list with next_, which only moves forward until the next Parse. Controls, pointer events and
 * text go to Input, while keys go through SdlInput so that they meet the same bindings as the
 * keyboard.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/store/file_store.h"

bool InputScript::Parse(const std::string& text, std::string* error) {
  actions_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Every error leaves through here, so a failed parse leaves no half-read script behind to be
  // played.
  auto bad = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    actions_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // The cut comes before the verb is known, so typed text cannot contain '#' either.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    double at;
    std::string verb;
    if (!(ls >> at)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return bad("expected a time in seconds");
    }
    if (at < 0) return bad("time must not be negative");
    if (!(ls >> verb)) return bad("expected an action");
    Action a;
    a.at = at;
    // The check runs while parsing, so isControl has to be set before Parse or LoadFile to have an
    // effect.
    auto unknown = [&] { return isControl && !isControl(a.control); };
    if (verb == "press" || verb == "release") {
      if (!(ls >> a.control)) return bad("expected a control name");
      if (unknown()) return bad("no control named '" + a.control + "'");
      a.kind = verb == "press" ? Action::Kind::Press : Action::Kind::Release;
      actions_.push_back(a);
    } else if (verb == "hold") {
      double duration;
      if (!(ls >> a.control >> duration) || duration < 0) return bad("expected: hold NAME SECONDS");
      if (unknown()) return bad("no control named '" + a.control + "'");
      a.kind = Action::Kind::Press;
      actions_.push_back(a);
      // The same Action is reused for the second half: "2.5 hold Fire 1.5" gives a press at 2.5
      // and a release at 4.0.
      a.kind = Action::Kind::Release;
      a.at = at + duration;
      actions_.push_back(a);
    } else if (verb == "tap") {
      if (!(ls >> a.x >> a.y)) return bad("expected: tap X Y");
      a.kind = Action::Kind::PointerDown;
      actions_.push_back(a);
      a.kind = Action::Kind::PointerUp;
      // A tap at 3.0 goes down at 3.0 and up at 3.05.
      a.at = at + 0.05;
      actions_.push_back(a);
    } else if (verb == "key") {
      if (!(ls >> a.control)) return bad("expected: key NAME");
      a.kind = Action::Kind::KeyDown;
      actions_.push_back(a);
      a.kind = Action::Kind::KeyUp;
      a.at = at + 0.1;
      actions_.push_back(a);
    } else if (verb == "text") {
      // The rest of the line after one space, as typed (it may hold spaces of its own); spaces
      // at its end go with the comment or the line's end.
      std::string rest;
      std::getline(ls, rest);
      if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
      while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
      if (rest.empty()) return bad("expected: text WORDS");
      a.kind = Action::Kind::Text;
      a.control = rest;
      actions_.push_back(a);
    } else if (verb == "quit") {
      a.kind = Action::Kind::Quit;
      actions_.push_back(a);
    } else {
      return bad("unknown action '" + verb + "'");
    }
    // "hold Fire 1.5x" or "press Right Left" is a typo, not a shorter action.
    if (ls >> std::ws; !ls.eof()) return bad("unexpected text after the action");
  }
  // BeginFrame stops at the first action that is not yet due, so the list must be in time order.
  // The stable sort keeps script order for equal times, so "hold Fire 0" still presses before it
  // releases.
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const Action& a, const Action& b) { return a.at < b.at; });
  return true;
}

// An unreadable file returns before Parse, so the script loaded earlier stays in place.
bool InputScript::LoadFile(const std::string& path, std::string* error) {
  auto text = FileStore::ReadAll(path);
  if (!text) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return Parse(*text, error);
}

void InputScript::BeginFrame() {
  // A long frame catches up by running each action that has come due, in order. The small
  // tolerance lets an action through when rounding puts its time a hair past the clock.
  while (next_ < actions_.size() && actions_[next_].at <= Time::realtimeExact + 1e-6) {
    const Action& a = actions_[next_++];
    switch (a.kind) {
      case Action::Kind::Press:
        Input::Press(a.control, SOURCE);
        break;
      case Action::Kind::Release:
        Input::Release(a.control, SOURCE);
        break;
      case Action::Kind::PointerDown:
      case Action::Kind::PointerUp: {
        PointerEvent e;
        e.type =
            a.kind == Action::Kind::PointerDown ? PointerEvent::Type::Down : PointerEvent::Type::Up;
        e.position = {a.x, a.y};
        e.canvasSpace = true;
        Input::PushPointer(e);
        break;
      }
      case Action::Kind::KeyDown:
      case Action::Kind::KeyUp:
        // A scripted key can therefore be taken by a waiting capture, and it obeys the text input
        // rules too.
        SdlInput::HandleKey(a.control, a.kind == Action::Kind::KeyDown);
        break;
      case Action::Kind::Text:
        Input::PushText(a.control);
        break;
      case Action::Kind::Quit:
        Engine::Get().RequestQuit();
        break;
    }
  }
}
