// Save and load of a full player: both records, framed, through the real files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/file_store.h"
#include "state/game_data_manager.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/record_json.h"
#include "state/save_files.h"

namespace {

// A player well into the game: every tank owned and upgraded, boosters bought, levels won.
void FillFullProgress() {
  // The loops below only change entries already in the lists, so the authored records have to be
  // put back first.
  RecordAssets::ResetToAuthored();
  Game_Database& g = RecordAssets::Game();
  g.coins = 123456;
  g.diamonds = 789;
  g.playerLevel = 30;
  g.experience = 1234.5f;
  for (auto& t : g.tankItems) {
    t.isOpened = t.isPurchased = true;
    t.unlockPower = t.unlockEngine = t.unlockArmor = 4;
    // The right side is built in full before the assignment, so the booster keeps its own name
    // while its other two fields are overwritten.
    for (auto& b : t.tankBoosters) b = {b.name, true, 4};
    // Stops at the shorter of the cell count and the booster list, so the index stays in range for
    // a tank with few boosters.
    for (int c = 0; c < TankItem::BOOSTER_CELLS && c < static_cast<int>(t.tankBoosters.size()); ++c)
      t.PlaceBooster(c, t.tankBoosters[static_cast<size_t>(c)].name);
  }
  Levels_Database& l = RecordAssets::Levels();
  l.arcadeModeOpened = true;
  // WinLevel is given level numbers from 1, hence n + 1: index 0 is won as level 1, with 3 stars.
  for (int loc = 0; loc < Levels_Database::LOCATION_COUNT; ++loc)
    for (size_t n = 0; n < l.LevelsOf(loc)->size(); ++n)
      l.WinLevel(loc, static_cast<int>(n) + 1, 3);
}

class Fixture {
 public:
  Fixture() {
    Log::SetLevel(LogLevel::Warning);
    // The random suffix keeps runs going on at the same time out of each other's directory.
    dir_ = (std::filesystem::temp_directory_path() /
            ("cr-bench-" + std::to_string(std::random_device{}())))
               .string();
    std::filesystem::create_directories(dir_);
    FileStore::SetOverride(dir_);
    FillFullProgress();
    GameObject* go = GameObject::Create("Save manager");
    manager_ = go->AddComponent<GameDataManager>();
    manager_->loadOnStart = false;  // the benchmark loads by hand
  }
  ~Fixture() {
    // The engine is reset while the override still stands, so anything stored on the way down
    // would land in the temporary directory; manager_ must not be used after this.
    Engine::Get().Reset();
    FileStore::ClearOverride();
    // With an error code remove_all reports a failed delete instead of throwing, which would end
    // the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    Log::SetLevel(LogLevel::Info);
  }
  GameDataManager* manager() { return manager_; }

 private:
  std::string dir_;
  GameDataManager* manager_ = nullptr;
};

void BM_SaveFullPlayer(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.manager()->Save();
  // Worked out after the timed loop by framing both texts again, so the counter adds nothing to
  // the measured time.
  state.counters["bytes"] =
      static_cast<double>(SaveFiles::Wrap(RecordJson::ToText(RecordAssets::Game())).size() +
                          SaveFiles::Wrap(RecordJson::ToText(RecordAssets::Levels())).size());
}
BENCHMARK(BM_SaveFullPlayer)->Unit(benchmark::kMillisecond);

void BM_LoadFullPlayer(benchmark::State& state) {
  Fixture f;
  // One untimed save puts both records on disk for the loop to read.
  f.manager()->Save();
  for (auto _ : state) {
    f.manager()->LoadGameData();
    f.manager()->LoadLevelsData();
  }
  if (RecordAssets::Game().coins != 123456) state.SkipWithError("the save did not load back");
}
BENCHMARK(BM_LoadFullPlayer)->Unit(benchmark::kMillisecond);

}  // namespace
