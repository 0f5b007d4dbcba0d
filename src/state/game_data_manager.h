#pragma once
// Keeps the player's progress on disk: two files in the data directory, one per record, each the
// record's JSON text in the binary string wrapping of SaveFiles. Reads both over the authored
// records at start, writes both on every OnSaveData and once more when it goes away.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class Game_Database;
class Levels_Database;

class GameDataManager : public Component {
 public:
  /// Request to write both files; raised right after any change to a saved record.
  static inline Event<> OnSaveData;
  /// The single save manager; empty until one is created.
  static inline Ref<GameDataManager> Instance;

  /// File name parts of the two saves.
  std::string FILE_PATH_GAMEDATA = "/saveGameData.txt";
  std::string FILE_PATH_LEVELSDATA = "/saveLevelsData.txt";
  /// The record assets (the shared live instances unless set otherwise).
  Game_Database* Game_DB = nullptr;
  Levels_Database* Levels_DB = nullptr;
  /// Read both files when the manager starts.
  bool loadOnStart = true;

  /// A second manager destroys its object at once; the first becomes Instance and survives
  /// scene loads.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  /// Writes both files and stops listening.
  void OnDisable() override;
  /// Writes both files before the run ends.
  void OnApplicationQuit() override;
  void OnDestroy() override;

  /// Reads the player file over Game_DB. A missing file leaves the record as it is; a file
  /// that cannot be read or decoded is renamed aside, logged, and the authored start record is
  /// used instead.
  void LoadGameData();
  /// Brings upgrade and booster levels beyond the catalogue's tables down to their last entry.
  static void ClampToCatalogues(Game_Database* game);
  void LoadLevelsData();
  /// Writes one record to its file (a sibling file renamed over the old one). A failed write
  /// is logged and play goes on. Returns whether the file was written.
  bool SaveGameData();
  bool SaveLevelsData();
  /// Both files; the handler of OnSaveData.
  void Save();
  /// Parses Game_DB's version text; only logs when it is not a version.
  void UpdateVersion();

  /// The file of the player record: the data directory, then "/{file}_{asset} (Game_Database)"
  /// with the doubled separator read as one.
  std::string GameDataPath() const;
  std::string LevelsDataPath() const;
  /// The rule behind both paths.
  static std::string SavePath(const std::string& directory, const std::string& fileField,
                              const std::string& assetName, const std::string& typeName);

 private:
  template <class Record>
  void LoadRecord(Record* record, const Record& authored, const std::string& path, bool* blocked);
  template <class Record>
  bool SaveRecord(const Record* record, const std::string& path, bool loaded, bool blocked);

  // Clear until the record's file has been read: with loadOnStart, writing before that would
  // put the authored start over the player's file.
  bool gameLoaded_ = false;
  bool levelsLoaded_ = false;
  // A bad file that could not be moved aside is never overwritten.
  bool gameBlocked_ = false;
  bool levelsBlocked_ = false;
  bool quitSaved_ = false;
};
