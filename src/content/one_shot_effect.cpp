/*
 * Each effect enlists itself under its object's name when it starts, evicts the oldest of that
 * name beyond the budget, and then polls its particle systems until it can destroy itself. The
 * lists are shared by the whole program and hold handles, so effects removed in another way are
 * swept out before a list is counted.
 */
#include "content/one_shot_effect.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"

namespace {

// The effects of each kind, oldest first; handles of removed ones read empty.
std::map<std::string, std::deque<Ref<OneShotEffect>>>& Live() {
  static std::map<std::string, std::deque<Ref<OneShotEffect>>> live;
  return live;
}

void DropGone(std::deque<Ref<OneShotEffect>>& list) {
  list.erase(
      std::remove_if(list.begin(), list.end(), [](const Ref<OneShotEffect>& e) { return !e; }),
      list.end());
}

}  // namespace

void OneShotEffect::Start() {
  systems_.clear();
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    systems_.emplace_back(ps);
  // The kind is the object's name at this moment, so the name has to be set before Start runs.
  std::deque<Ref<OneShotEffect>>& list = Live()[gameObject()->name];
  // Sweeping first keeps dead handles from using up the budget, and means that the front handle
  // taken below still points at an effect. With 8 live, a ninth removes the first.
  DropGone(list);
  list.push_back(this);
  while (static_cast<int>(list.size()) > MAX_LIVE_PER_KIND) {
    OneShotEffect* oldest = list.front().get();
    list.pop_front();
    Destroy(oldest->gameObject());
  }
}

void OneShotEffect::Update() {
  // A system that has been removed counts as finished, and an effect without any systems goes on
  // its first Update.
  for (const Ref<ParticleSystem>& ps : systems_)
    if (ps && ps->isPlaying()) return;
  Destroy(gameObject());
}

int OneShotEffect::LiveCount(const std::string& kind) {
  // Looking up with find avoids creating an empty list for a kind that has not been seen.
  auto it = Live().find(kind);
  if (it == Live().end()) return 0;
  DropGone(it->second);
  return static_cast<int>(it->second.size());
}
