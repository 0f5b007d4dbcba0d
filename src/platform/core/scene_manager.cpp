#include "platform/core/scene_manager.h"

#include <map>
#include <regex>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
struct Pattern {
  std::regex re;
  std::string text;
  SceneManager::Builder builder;
};
struct State {
  std::map<std::string, SceneManager::Builder> named;
  std::vector<Pattern> patterns;
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  std::string active;
};
State& S() {
  static State s;
  return s;
}

const SceneManager::Builder* FindBuilder(const std::string& name) {
  auto it = S().named.find(name);
  if (it != S().named.end()) return &it->second;
  // The latest registration wins, so a test or a tool can stand in for a game scene.
  for (auto p = S().patterns.rbegin(); p != S().patterns.rend(); ++p)
    if (std::regex_match(name, p->re)) return &p->builder;
  return nullptr;
}

void Activate(AsyncOperation& op) {
  const SceneManager::Builder* b = FindBuilder(op.sceneName);
  SceneManager::Builder builder = *b;  // a builder may register more scenes
  Engine::Get().UnloadSceneObjects();
  S().active = op.sceneName;
  {
    ConstructionScope scope;
    builder(op.sceneName);
  }
  op.progress = 1;
  op.isDone = true;
  Log::Info("Scene '", op.sceneName, "' loaded");
  SceneManager::OnSceneLoaded(op.sceneName);
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  S().named[name] = std::move(builder);
}

void SceneManager::RegisterScenePattern(const std::string& regex, Builder builder) {
  S().patterns.push_back({std::regex(regex), regex, std::move(builder)});
}

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> out;
  for (const auto& entry : S().named) out.push_back(entry.first);
  for (const Pattern& p : S().patterns) out.push_back(p.text);
  return out;
}

bool SceneManager::Exists(const std::string& name) {
  return FindBuilder(name) != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  if (!Exists(name)) {
    Log::Error("Scene '", name, "' does not exist; staying in '", S().active, "'");
    op->failed = true;
    return op;
  }
  S().pending.push_back(op);
  return op;
}

void SceneManager::LoadScene(const std::string& name) {
  LoadSceneAsync(name);
}

const std::string& SceneManager::activeSceneName() {
  return S().active;
}

void SceneManager::ProcessEndOfFrame() {
  auto& pending = S().pending;
  if (pending.empty()) return;
  auto op = pending.front();
  if (op->progress < 0.9f) {
    op->progress = 0.9f;  // loaded; activation waits at least until the next frame's end
    return;
  }
  if (!op->allowSceneActivation) return;
  pending.erase(pending.begin());
  Activate(*op);
}

void SceneManager::Install() {
  Engine::Get().SetEndOfFrameHook(&SceneManager::ProcessEndOfFrame);
}

void SceneManager::Clear() {
  S().pending.clear();
  S().active.clear();
}
