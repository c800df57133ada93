#pragma once
// The one manager of a scene, started by the scene's Ignition.
#include "framework/Managed.h"

namespace Keel {

class SceneManager : public Managed {
public:
    virtual void FirstAwake() {}
    virtual void FirstStart() {}
    virtual void FirstUpdate() {}
};

} // namespace Keel
