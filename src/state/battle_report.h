#pragma once
// The account of this run's battles that --dump-state writes as its "battle" section: the
// counters of the battle being played (or of the last one, once it is over) and every battle
// whose end panel opened, oldest first. The battle controller keeps the counters, the end panel
// writes the result; the section is there from the first battle on.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class BattleReport {
 public:
  enum class Result { Running, Won, Lost };

  /// One battle whose end panel opened.
  struct Finished {
    std::string scene;
    Result result = Result::Lost;
    int stars = 0;
  };

  /// Scene name of the current (or last) battle.
  std::string scene;
  int enemyCount = 0;
  int diedEnemyCount = 0;
  /// Coins the kills paid in this battle.
  int coinsEarned = 0;
  /// Coins the double-coins offer paid on top.
  int bonusCoins = 0;
  float experienceEarned = 0;
  Result result = Result::Running;
  /// Stars of a won story battle; 0 otherwise.
  int stars = 0;
  std::vector<Finished> finished;

  /// The one report of the run.
  static BattleReport& Shared();

  /// A new battle starts in scene: counters at zero, result running. The first one puts the
  /// "battle" section into the state dump.
  void Begin(const std::string& battleScene);
  /// The battle's end panel opened with this result: it is noted and goes on the finished
  /// list. Only the first call of a battle counts; false for a later one or without a battle.
  bool Finish(Result battleResult, int battleStars);
  /// A battle was begun in this run.
  bool started() const { return started_; }

  /// {"scene", "enemyCount", "diedEnemyCount", "coinsEarned", "bonusCoins",
  /// "experienceEarned", "result", "stars", "finished": [{"scene", "result", "stars"}, ...]}.
  nlohmann::ordered_json ToJson() const;
  /// "running", "won", "lost".
  static const char* ResultName(Result r);

  /// Back to a run without battles; the dump section goes too.
  void Clear();

  static constexpr const char* DUMP_SECTION = "battle";

 private:
  bool started_ = false;
  bool finishedThis_ = false;
};
