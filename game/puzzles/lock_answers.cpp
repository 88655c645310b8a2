// Lock answers from the settings.
#include "game/puzzles/lock_answers.h"

#include "engine/settings_checks.h"

namespace game::puzzles {

namespace {

// Reads lock answers out of the settings JSON and explains in words why one cannot be used.
// lock_answer checks a single lock and returns either its symbols or a message; check_lock_answers
// runs it over the whole lock table, then looks for entries that match no lock. That check is
// registered under the "locks" key during static initialization.
std::string describe_range(const LockRow& row) {
  return std::to_string(row.positions) + " whole numbers from 0 to " + std::to_string(row.symbols - 1);
}

}  // namespace

std::variant<std::vector<int>, std::string> lock_answer(const nlohmann::json& settings, const LockRow& row) {
  std::string name(row.type);
  auto locks = settings.find(kLocksSetting);
  if (!settings.is_object() || locks == settings.end()) return name + ": no answer (the settings have no \"locks\")";
  if (!locks->is_object()) return std::string("expected an object of lock answers, found ") + locks->dump();
  auto entry = locks->find(name);
  if (entry == locks->end()) return name + ": no answer";
  // Built up front because three tests below return it; for Veskbox5Answer it asks for 4 whole
  // numbers from 0 to 3.
  const std::string want = name + ": expected " + describe_range(row) + ", found " + entry->dump();
  // The exact size matters to callers: CombinationLock indexes the answer by position without a
  // bounds test.
  if (!entry->is_array() || static_cast<int>(entry->size()) != row.positions) return want;
  std::vector<int> answer;
  for (const auto& v : *entry) {
    if (!v.is_number_integer()) return want;
    long symbol = v.get<long>();
    if (symbol < 0 || symbol >= row.symbols) return want;
    answer.push_back(static_cast<int>(symbol));
  }
  return answer;
}

std::string check_lock_answers(const nlohmann::json& settings) {
  // The const operator[] below needs the key to exist, so this test must come first.
  if (!settings.is_object() || !settings.contains(kLocksSetting)) return "";
  const auto& locks = settings[std::string(kLocksSetting)];
  if (!locks.is_object()) return "expected an object of lock answers, found " + locks.dump();
  for (const auto& row : kLocks) {
    auto got = lock_answer(settings, row);
    if (auto* why = std::get_if<std::string>(&got)) return *why;
  }
  // Runs after the table pass, so a misspelled lock name is reported as the real lock having no
  // answer.
  for (auto it = locks.begin(); it != locks.end(); ++it) {
    const std::string& name = it.key();
    bool known = false;
    for (const auto& row : kLocks) known = known || row.type == name;
    if (!known) return name + ": no such lock (the locks are Veskbox1Answer .. Veskbox" + std::to_string(kLockCount) + "Answer)";
  }
  return "";
}

static const bool kLocksChecked = engine::register_settings_check(std::string(kLocksSetting), check_lock_answers);

}  // namespace game::puzzles
