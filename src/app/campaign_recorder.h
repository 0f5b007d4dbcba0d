#pragma once
// The books of a long autoplay run. Each frame it compares the player record with the frame
// before (coins, diamonds, loot boxes of each size, player level, story levels passed) and puts
// every change down to a source:
//   "battle"    while a battle scene is on;
//   "loot box"  while the loot-box window is open;
//   "level-up"  while the level-up window is open;
//   "video"     in the frame a hangar video pays out;
//   what the menus' computer player named for what it does ("daily", "shop", "upgrade",
//               "tank", "booster", "loot box");
//   "other"     anything else.
// It writes one JSON object per line: at the start, at each scene change, at each battle's end,
// every LINE_SECONDS of play and at the end. Each line holds the running totals, so the last
// line read is the run so far. It only reads the game: nothing it does changes a battle or a
// record.

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

class CampaignRecorder : public EngineSystem {
 public:
  /// Seconds of play (the clock --seconds counts) between two periodic lines.
  static constexpr double LINE_SECONDS = 60;

  /// Coins or diamonds that came in and went out, by source.
  struct Flow {
    double earned = 0;
    double spent = 0;
  };

  /// Starts the books on the record as it is now and writes the first line to path (replacing
  /// the file). False, with the reason in *error, when the file cannot be written.
  bool Open(const std::string& path, std::string* error);
  /// Writes the last line and closes the file.
  void Close();

  void AfterLateUpdate() override;

  /// The source a change seen now is put down to.
  std::string Source() const;
  /// A source named by the menus' computer player ("" when it is done).
  void Named(const std::string& source);
  void VideoPaid() { videoFrame_ = true; }

  /// The line that would be written now.
  nlohmann::ordered_json Line(const char* event) const;

  const std::map<std::string, Flow>& coins() const { return coins_; }
  const std::map<std::string, Flow>& diamonds() const { return diamonds_; }
  int boxesOpened() const { return boxesOpened_; }

 private:
  struct Seen {
    double coins = 0, diamonds = 0;
    std::array<int, 3> boxes{};
    int playerLevel = 0;
    int levelsPassed = 0;
  };
  static Seen Look();
  void Account(const Seen& now);
  void Write(const nlohmann::ordered_json& line);

  std::unique_ptr<std::ofstream> file_;
  Seen last_;
  std::string scene_;
  std::string named_;
  bool videoFrame_ = false;
  std::map<std::string, Flow> coins_, diamonds_;
  std::map<std::string, int> boxesGained_;
  int boxesOpened_ = 0;
  int won_ = 0, lost_ = 0;
  size_t battlesSeen_ = 0;
  std::string attempting_;
  std::string lastResult_;
  double nextLine_ = 0;
};

/// The recorder of this run, if --campaign-log asked for one.
CampaignRecorder* ActiveCampaignRecorder();
/// Starts one writing to path, hooked to the game's events; false with *error when it cannot.
bool StartCampaignRecorder(const std::string& path, std::string* error);
/// Writes its last line and unhooks it; nothing without one.
void StopCampaignRecorder();
