/*
 * Looks once, CheckDelay seconds after construction, whether the configuration permits debugging
 * and destroys its own game object if not; development builds never schedule the check.
 */
#include "devtools/DebugObject.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "framework/DelayedAction.h"
#include "game/Balance.h"

namespace Belmaro {

void DebugObject::Construct() {
    if (Engine::Application::isDevelopmentBuild()) return;
    Engine::Ref<DebugObject> self(this);
    com::DelayedAction(CheckDelay, [self] {
        if (self) self->Check();
    });
}

void DebugObject::Check() {
    if (Balance::Config.EnableDebug == 0) Destroy(gameObject());
}

} // namespace Belmaro
