/*
 * Loads the player record and the level record from their save files and writes them back, with
 * one older copy of each to fall back on. Start reads both; later the save event, the disable and
 * the quit write them. LoadRecord tries the file, then its copy, then the authored record. What it
 * learns goes into a Kept for that record, whose bytes become the next copy and whose blocked flag
 * stops SaveRecord from overwriting a file that could not be rescued. Trouble the player should
 * hear of is queued as a notice and announced by an event.
 */
#include "state/game_data_manager.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/store/file_store.h"
#include "state/catalogues.h"
#include "state/game_state.h"
#include "state/record_assets.h"
#include "state/record_json.h"
#include "state/save_files.h"

namespace {
// Anything this large is not one of our saves (a full save is a few kilobytes).
constexpr size_t MAX_SAVE_BYTES = RecordJson::MAX_TEXT + 64;

// These overloads are picked by the pointer's type, which lets the SaveRecord template name either
// record in its log; the pointer itself is not read.
const char* TypeName(const Game_Database*) {
  return "Game_Database";
}
const char* TypeName(const Levels_Database*) {
  return "Levels_Database";
}
}  // namespace

void GameDataManager::Awake() {
  if (!ClaimSingleInstance(Instance, this)) return;
  // A record assigned beforehand is kept; the shared one only fills an empty pointer.
  if (!Game_DB) Game_DB = &RecordAssets::Game();
  if (!Levels_DB) Levels_DB = &RecordAssets::Levels();
}

void GameDataManager::OnEnable() {
  OnSaveData.Add(this, &GameDataManager::Save);
}

void GameDataManager::Start() {
  // With loading switched off nothing is read here, and SaveRecord then drops its demand that a
  // load came first.
  if (!loadOnStart) return;
  Log::Info("Data directory: ", FileStore::DataDirectory());
  LoadGameData();
  LoadLevelsData();
}

void GameDataManager::OnDisable() {
  if (!quitSaved_) {
    SaveGameData();
    SaveLevelsData();
  }
  OnSaveData.Remove(this);
}

void GameDataManager::OnApplicationQuit() {
  SaveGameData();
  SaveLevelsData();
  quitSaved_ = true;  // the disable that follows at shutdown has nothing new to write
}

void GameDataManager::OnDestroy() {
  // Another manager being destroyed must not clear the Instance that belongs to the one in use.
  if (Instance.get() == this) Instance.reset();
}

std::string GameDataManager::SavePath(const std::string& directory, const std::string& fileField,
                                      const std::string& assetName, const std::string& typeName) {
  std::string name = "/" + fileField + "_" + assetName + " (" + typeName + ")";
  // "/" + "/saveGameData.txt": the doubled separator is one.
  size_t slashes = 0;
  while (slashes < name.size() && name[slashes] == '/') ++slashes;
  // Erases all leading slashes but one. With directory "/data/", field "/saveGameData.txt", asset
  // "Player" and type "Game_Database" the result is "/data/saveGameData.txt_Player
  // (Game_Database)".
  name.erase(0, slashes > 0 ? slashes - 1 : 0);
  std::string dir = directory;
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + name;
}

std::string GameDataManager::GameDataPath() const {
  return SavePath(FileStore::DataDirectory(), FILE_PATH_GAMEDATA,
                  Game_DB ? Game_DB->assetName : std::string(), "Game_Database");
}

std::string GameDataManager::LevelsDataPath() const {
  return SavePath(FileStore::DataDirectory(), FILE_PATH_LEVELSDATA,
                  Levels_DB ? Levels_DB->assetName : std::string(), "Levels_Database");
}

namespace {
/// Reads one save file over a copy of record. nullopt when it cannot be used (*why says why);
/// else the file's bytes, with *record set from them.
template <class Record>
std::optional<std::string> ReadSave(const std::string& path, const Record& authored, Record* record,
                                    std::string* why) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  // A failed size query is not a verdict: the read below then decides whether the file is usable.
  if (!ec && size > MAX_SAVE_BYTES) {
    *why = "too large for a save";  // not read into memory at all
    return std::nullopt;
  }
  std::optional<std::string> bytes = FileStore::ReadAll(path);
  if (!bytes) {
    *why = "cannot be read";
    return std::nullopt;
  }
  std::optional<std::string> text = SaveFiles::Unwrap(*bytes, why);
  if (!text) return std::nullopt;
  // Applied to a working copy, so a text that fails halfway leaves *record untouched for the next
  // source to start from.
  Record read = *record;
  if (!RecordJson::Apply(*text, authored, &read, why)) return std::nullopt;
  *record = std::move(read);
  // The bytes are returned as stored, wrapping included, because SaveRecord compares them with
  // wrapped bytes and writes them out unchanged as the copy.
  return bytes;
}
}  // namespace

template <class Record>
void GameDataManager::LoadRecord(Record* record, const Record& authored, const std::string& path,
                                 Kept* kept) {
  Log::Info("Load");
  const std::string copyPath = path + LAST_GOOD_SUFFIX;
  std::string why;
  std::string keptAs;
  if (FileStore::Exists(path)) {
    if (std::optional<std::string> bytes = ReadSave(path, authored, record, &why)) {
      kept->bytes = std::move(*bytes);
      return;
    }
    // A save we cannot use is kept for the player and the developer.
    keptAs = FileStore::KeepAside(path);
    // The unusable file is still at its path, so blocked makes every later save of this record
    // refuse. Loading goes on with the copy all the same.
    if (keptAs.empty()) {
      kept->blocked = true;
      Log::Error("Save ", path, " is unusable (", why,
                 ") and could not be moved aside; it will not be overwritten this run");
    } else {
      Log::Error("Save ", path, " is unusable (", why, "); kept as ", keptAs);
    }
  } else if (!FileStore::Exists(copyPath)) {
    // Neither file nor copy exists, as on a first start: the record stays as it is and no notice
    // is raised. If only the file is missing, the copy below is still tried.
    Log::Info("file is not found!");
    return;
  }

  std::string copyWhy = "missing";
  if (FileStore::Exists(copyPath)) {
    if (std::optional<std::string> bytes = ReadSave(copyPath, authored, record, &copyWhy)) {
      Log::Warning("Save ", path, ": read from its last good copy ", copyPath);
      kept->bytes = std::move(*bytes);
      AddNotice(SaveNotice::Restored, copyPath);
      return;
    }
  }
  Log::Error("Save ", path, ": its last good copy is unusable too (", copyWhy,
             "); starting from the new-player record");
  // The asset name is part of the save path, so it has to survive the reset; otherwise later saves
  // could go to a different file.
  std::string keepName = record->assetName;
  *record = authored;
  record->assetName = keepName;
  AddNotice(SaveNotice::StartedAfresh, keptAs.empty() ? path : keptAs);
}

void GameDataManager::AddNotice(SaveNotice kind, const std::string& detail) {
  // Queued before the event is raised, so a listener already finds the entry when it is called.
  pendingNotices.push_back({kind, detail});
  OnSaveNotice();
}

namespace {
void ClampLevel(int* level, size_t tableSize, const std::string& what) {
  // For a table of 3 entries, levels 3 and 7 both become 2, while 2 stays. An empty table is
  // skipped, as its last index would be -1. The size is cast to int because a negative level
  // compared with an unsigned size would look huge.
  if (tableSize == 0 || *level < static_cast<int>(tableSize)) return;
  int fixed = static_cast<int>(tableSize) - 1;
  Log::Warning("Save: ", what, " = ", *level, " is beyond its table; using ", fixed);
  *level = fixed;
}
}  // namespace

// Upgrade and booster levels index the catalogue's tables, which the save reader cannot see:
// a level beyond its table comes down to the last entry.
void GameDataManager::ClampToCatalogues(Game_Database* game) {
  const Catalogues& c = Catalogues::Shared();
  // The catalogues must be loaded before the player record; otherwise the levels stay as the save
  // gave them.
  if (!c.loaded()) return;
  const auto& tanks = c.Tank_DB.tankDataItems;
  const auto& boosters = c.Booster_DB.boosterItems;
  // Save and catalogue may differ in length, so only tanks present in both are clamped; the
  // booster loop does the same.
  for (size_t i = 0; i < game->tankItems.size() && i < tanks.size(); ++i) {
    TankItem& t = game->tankItems[i];
    std::string at = "tankItems[" + std::to_string(i) + "].";
    ClampLevel(&t.unlockPower, tanks[i].tankPowerItems.size(), at + "unlockPower");
    ClampLevel(&t.unlockEngine, tanks[i].tankEngineItems.size(), at + "unlockEngine");
    ClampLevel(&t.unlockArmor, tanks[i].tankArmorItems.size(), at + "unlockArmor");
    for (size_t j = 0; j < t.tankBoosters.size() && j < boosters.size(); ++j) {
      ClampLevel(&t.tankBoosters[j].upgradeLVL, boosters[j].upgrade.size(),
                 at + "tankBoosters[" + std::to_string(j) + "].upgradeLVL");
    }
  }
}

void GameDataManager::LoadGameData() {
  if (!Game_DB) {
    Log::Warning("GameDataManager has no player record to load");
    return;
  }
  LoadRecord(Game_DB, RecordAssets::AuthoredGame(), GameDataPath(), &game_);
  ClampToCatalogues(Game_DB);
  // Set whichever source was used, a missing file included: it means that the file was looked for,
  // which is what SaveRecord asks before it may write.
  gameLoaded_ = true;
  UpdateVersion();
}

void GameDataManager::LoadLevelsData() {
  if (!Levels_DB) {
    Log::Warning("GameDataManager has no level record to load");
    return;
  }
  LoadRecord(Levels_DB, RecordAssets::AuthoredLevels(), LevelsDataPath(), &levels_);
  levelsLoaded_ = true;
}

template <class Record>
bool GameDataManager::SaveRecord(const Record* record, const std::string& path, bool loaded,
                                 Kept* kept) {
  if (!record) return false;
  if (kept->blocked) {
    Log::Warning("Not saving over the unreadable ", path);
    return false;
  }
  // A save requested before the load would replace the player's file with a record that never took
  // its contents in.
  if (loadOnStart && !loaded) {
    Log::Warning("Not saving ", TypeName(record), " before its file was read");
    return false;
  }
  // Suppose the file holds A. Saving B first writes A to the copy, then B to the file; saving B
  // again leaves the copy at A; saving C moves B into the copy. Skipping equal bytes keeps the
  // copy one real change behind.
  std::string bytes = SaveFiles::Wrap(RecordJson::ToText(*record));
  std::string error;
  // The file about to be replaced is a good one (it was read or written by this run): it
  // becomes the copy to fall back on.
  if (!kept->bytes.empty() && kept->bytes != bytes &&
      !FileStore::WriteAtomic(path + LAST_GOOD_SUFFIX, kept->bytes, &error)) {
    // A failed copy is only logged, as the newer save matters more than its fallback.
    Log::Warning("Cannot keep the last good copy of ", path, ": ", error);
  }
  if (!FileStore::WriteAtomic(path, bytes, &error)) {
    Log::Error("Save failed: ", error);
    // The notice is raised once for both records together, while the log gets a line for each
    // failure.
    if (!toldNotSaving_) {
      toldNotSaving_ = true;
      AddNotice(SaveNotice::NotSaving, FileStore::DataDirectory());
    }
    return false;
  }
  // Updated only after the write succeeded, so a failed save never becomes the next good copy.
  kept->bytes = std::move(bytes);
  return true;
}

bool GameDataManager::SaveGameData() {
  return SaveRecord(Game_DB, GameDataPath(), gameLoaded_, &game_);
}

bool GameDataManager::SaveLevelsData() {
  return SaveRecord(Levels_DB, LevelsDataPath(), levelsLoaded_, &levels_);
}

void GameDataManager::Save() {
  // The first result is not consulted, so trouble with the player record does not keep the levels
  // from being saved.
  SaveGameData();
  SaveLevelsData();
}

void GameDataManager::UpdateVersion() {
  if (!Game_DB) return;
  // A version that does not parse causes only a warning and stays in the record as it was read.
  if (!RecordVersion::Parse(Game_DB->version))
    Log::Warning("Player record version '", Game_DB->version, "' is not a version number");
}
