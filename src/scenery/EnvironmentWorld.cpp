/*
 * Points the CloneTransform of each special piece at its plain piece once at start, adding the
 * component where it is missing and skipping incomplete pairs.
 */
#include "scenery/EnvironmentWorld.h"

#include "scenery/CloneTransform.h"

namespace Belmaro {

namespace {

void Follow(const std::vector<Engine::Ref<Engine::GameObject>>& pair) {
    if (pair.size() < 2 || !pair[0] || !pair[1]) return;
    auto* clone = pair[1]->GetComponent<CloneTransform>();
    if (!clone) clone = pair[1]->AddComponent<CloneTransform>();
    clone->Target.Reset(pair[0]->transform());
}

} // namespace

void EnvironmentWorld::Start() {
    Follow(StartChunks);
    Follow(EndChunks);
}

} // namespace Belmaro
