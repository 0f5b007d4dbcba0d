#pragma once
// Runs the real game headless with a fixed frame time and a seed, for tests.
//
//   TestGame game{.seed = 7};
//   game.Load("Story Field 1");
//   game.Press("Fire");
//   game.RunSeconds(3.1f);

#include <filesystem>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

/// A fresh data folder under the system temp dir, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct TestGameOptions {
  uint64_t seed = 1;
  double frameTime = 1.0 / 60.0;
};

/// When it goes, the run stops and autoplay is off again, however the test ended.
class TestGame {
 public:
  explicit TestGame(TestGameOptions o = {});
  ~TestGame();
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  /// Loads a scene and runs until it is active.
  void Load(const std::string& scene);
  void RunFrames(int n);
  void RunSeconds(double seconds);
  void Press(const std::string& control) { Input::Press(control, TEST_SOURCE); }
  void Release(const std::string& control) { Input::Release(control, TEST_SOURCE); }
  const std::string& dataDir() const { return dir_.path(); }

  template <class T>
  int Count() const {
    int n = 0;
    for (auto& r : Engine::Get().roots())
      n += static_cast<int>(r->GetComponentsInChildren<T>().size());
    return n;
  }

  static constexpr int TEST_SOURCE = 900;

 private:
  TempDir dir_;
};

/// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool Contains(const std::string& text) const;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  int id_;
  std::vector<std::string> lines_;
};
