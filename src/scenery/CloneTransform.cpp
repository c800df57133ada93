/*
 * Copies the target's position while there is one; otherwise the object stays put.
 */
#include "scenery/CloneTransform.h"

namespace Belmaro {

void CloneTransform::LateUpdate() {
    if (Engine::Transform* target = Target.get()) transform()->SetPosition(target->position());
}

} // namespace Belmaro
