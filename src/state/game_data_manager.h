#pragma once
// Keeps the player's progress on disk: two files in the data directory, one per record, each the
// record's JSON text in the binary string wrapping of SaveFiles. Reads both over the authored
// records at start, writes both on every OnSaveData and once more when it goes away.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class Game_Database;
class Levels_Database;

class GameDataManager : public Component {
 public:
  /// Request to write both files; raised right after any change to a saved record.
  static inline Event<> OnSaveData;

  /// What the player is told about the save files.
  enum class SaveNotice {
    /// A save could not be read; its last good copy was read instead.
    Restored,
    /// A save and its last good copy could not be read; play starts afresh. The detail is
    /// where the unreadable file was kept.
    StartedAfresh,
    /// A save could not be written; the detail is the folder.
    NotSaving,
  };
  struct Notice {
    SaveNotice kind;
    std::string detail;
  };
  /// Notices not shown yet, oldest first; the screen that shows one takes it out.
  static inline std::vector<Notice> pendingNotices;
  /// A notice was added.
  static inline Event<> OnSaveNotice;
  /// The last good copy kept beside each save: the file before it was last replaced.
  static constexpr const char* LAST_GOOD_SUFFIX = ".last-good";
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

  /// Reads the player file over Game_DB. A file that cannot be read or decoded is renamed
  /// aside and logged, and its last good copy is read instead (SaveNotice::Restored); without a
  /// good copy the authored start record is used (SaveNotice::StartedAfresh). A missing file
  /// with a good copy beside it is read from the copy; with neither, the record stays as it is.
  void LoadGameData();
  /// Brings upgrade and booster levels beyond the catalogue's tables down to their last entry.
  static void ClampToCatalogues(Game_Database* game);
  void LoadLevelsData();
  /// Writes one record to its file (a sibling file renamed over the old one), after keeping the
  /// file it replaces as the last good copy. A failed write is logged, the player is told once
  /// a run (SaveNotice::NotSaving), and play goes on. Returns whether the file was written.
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
  /// The bytes of a record as last read or written: what the last good copy holds next.
  struct Kept {
    std::string bytes;
    bool blocked = false;
  };
  template <class Record>
  void LoadRecord(Record* record, const Record& authored, const std::string& path, Kept* kept);
  template <class Record>
  bool SaveRecord(const Record* record, const std::string& path, bool loaded, Kept* kept);
  static void AddNotice(SaveNotice kind, const std::string& detail);

  // Clear until the record's file has been read: with loadOnStart, writing before that would
  // put the authored start over the player's file.
  bool gameLoaded_ = false;
  bool levelsLoaded_ = false;
  // A bad file that could not be moved aside is never overwritten (Kept::blocked).
  Kept game_, levels_;
  bool quitSaved_ = false;
  bool toldNotSaving_ = false;
};
