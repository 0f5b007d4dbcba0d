#pragma once
// The row of booster cells on the battle's overlay: one cell for each filled slot of the
// selected tank (the last slot's cell first), two free uses a battle and a third paid for by a
// rewarded video, every cell locked for a while after a use, and a countdown on the cell of a
// timed booster. The effects themselves are BoosterEffects.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

class UIManager;
class GameObject;
struct BoosterContext;

class BoosterBar {
 public:
  /// Game seconds every cell stays locked after an activation.
  static constexpr float UNLOCK_DELAY = 2;
  /// Uses per battle before the next one needs a rewarded video; the rewarded one is the last.
  static constexpr int FREE_BOOSTER_USES = 2;
  /// Params::adsPlacement of a rewarded video that pays for a booster use.
  static constexpr int BOOSTER_AD_PLACEMENT = 3;
  // Children of a booster cell, by position.
  static constexpr int CELL_ICON = 1;
  static constexpr int CELL_VIDEO_MARKER = 2;
  static constexpr int CELL_TIMER = 3;

  /// The bar of this overlay: it reads the overlay's records, builds into its row, keeps the
  /// chosen booster in its fields and runs its countdowns as the overlay's routines.
  explicit BoosterBar(UIManager& hud);
  BoosterBar(const BoosterBar&) = delete;
  BoosterBar& operator=(const BoosterBar&) = delete;

  /// Makes the cells for the selected tank's slots; a press on a cell activates its slot.
  void Build();
  /// Chooses the booster in this slot and uses it while free uses are left; the use after them
  /// asks for a rewarded video. Nothing while the player's tank is dead.
  void Activate(int slot);
  /// Uses the chosen booster: counts the use, starts its countdown if timed, locks the cells,
  /// shows the video markers once the free uses are gone, and applies the effect.
  void ActivateChosen();
  /// Makes every cell's button interactive again.
  void Unlock();
  /// Ends the countdowns (their effects stay) and frees the cells if a paid use is left.
  void Stop();
  /// Counts the lock after an activation down by this many game seconds.
  void Tick(float seconds);

  /// The booster cells in row order (the last slot's cell first).
  const std::vector<Ref<GameObject>>& cells() const { return cells_; }
  /// Row position of a slot's cell; -1 for a slot without a cell.
  int CellOfSlot(int slot) const;

 private:
  UIManager& hud_;
  std::vector<Ref<GameObject>> cells_;
  /// Slot index -> row position of its cell (-1: none).
  std::vector<int> slotCell_;
  /// Game seconds until the cells unlock; negative when no unlock is pending.
  float unlockLeft_ = -1;
  /// Timed boosters still counting down, and their routines.
  int runningTimers_ = 0;
  std::vector<RoutineHandle> countdowns_;
  // The cell of a booster without a timer that shows the wait after its use; -1 for none.
  int cooldownCell_ = -1;

  /// What the booster at catalogue position k acts on now.
  BoosterContext Context(int k) const;
  void AddCell(const std::string& image, int slot);
  void SetCellsInteractable(bool on);
  void SetCellChild(int cell, int child, bool on);
  void StartCountdown(float seconds, int k);
  /// Writes the seconds left on the cooldown cell's timer; 0 or less hides it.
  void ShowCooldown(float left);
  Routine Countdown(float seconds, int cell, int k, std::string name);
};
