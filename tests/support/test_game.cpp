#include "support/test_game.h"

#include <gtest/gtest.h>

#include "content/autoplay.h"
#include "content/content.h"
#include "progression/network_time_source.h"

#include <random>

TempDir::TempDir() {
  static std::mt19937_64 gen(std::random_device{}());
  auto base = std::filesystem::temp_directory_path();
  path_ = (base / ("cr-test-" + std::to_string(gen()))).string();
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestGame::TestGame(TestGameOptions o) {
  Log::SetStderr(false);
  RuntimeConfig cfg;
  cfg.seed = o.seed;
  cfg.dataDir = dir_.path();
  cfg.headless = true;
  cfg.frameTime = o.frameTime;
  // The same authored catalogues and start records the program refuses to start without.
  if (std::string error = LoadGameData(); !error.empty()) ADD_FAILURE() << error;
  // The device clock reads no date, so the daily calendar stays shut over the menus unless a
  // test sets a clock of its own.
  NetworkTimeSource::deviceClock = [] { return DateTime{0, 0, 0, 0, 0, 0}; };
  Runtime::Start(cfg);
}

TestGame::~TestGame() {
  Runtime::Stop();
  NetworkTimeSource::deviceClock = nullptr;
  // A test that turned autoplay on and ended early (a failed ASSERT) leaves it off all the same.
  EnableAutoplay(false);
  Log::SetStderr(true);
}

void TestGame::Load(const std::string& scene) {
  auto op = SceneManager::LoadSceneAsync(scene);
  for (int i = 0; i < 10 && !op->isDone && !op->failed; ++i) Runtime::RunFrame();
}

void TestGame::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Runtime::RunFrame();
}

void TestGame::RunSeconds(double seconds) {
  Runtime::RunSeconds(seconds);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
}

bool LogCapture::Contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}
