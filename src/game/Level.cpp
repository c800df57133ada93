/*
 * Sorts the card kinds into two lists, those the level's objectives ask for and those of 0 to 3
 * they leave out, then draws one kind from each and writes it into the last enemy in place.
 */
#include "game/Level.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace Belmaro {

bool Level::MakeBossVulnerable() {
    if (Enemies.empty()) {
        Engine::Debug::LogWarning("Level <b>" + Name + "</b> has no enemies to make vulnerable");
        return false;
    }
    std::vector<int> objectives;
    // Repeated kinds are dropped so that each stands once in the draw: objectives 2, 2, 1 give {2,
    // 1}.
    for (const auto& objective : ComboItems) {
        const int kind = static_cast<int>(objective.Item);
        if (std::find(objectives.begin(), objectives.end(), kind) == objectives.end())
            objectives.push_back(kind);
    }
    std::vector<int> others;
    for (int kind = 0; kind <= 3; ++kind) {
        if (std::find(objectives.begin(), objectives.end(), kind) == objectives.end()) others.push_back(kind);
    }

    EnemyStats& boss = Enemies.back();
    // The two fields are settled independently, so a false result can still leave one of them
    // rewritten.
    bool complete = true;
    if (objectives.empty()) {
        Engine::Debug::LogWarning(
            "Level <b>" + Name +
            "</b> has no objectives: its last enemy's ExtraDamageItemID is left as it is");
        complete = false;
    } else {
        boss.ExtraDamageItemID =
            objectives[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(objectives.size())))];
    }
    if (others.empty()) {
        Engine::Debug::LogWarning(
            "Level <b>" + Name +
            "</b> has objectives of every kind 0 to 3: its last enemy's ResistanceDamageItemID "
            "is left as it is");
        complete = false;
    } else {
        // The index stays inside the list as long as Range leaves out its upper bound.
        boss.ResistanceDamageItemID =
            others[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
    }
    return complete;
}

} // namespace Belmaro
