#pragma once
// Marks an object as a tool of the makers: in a normal run it is destroyed a second after it
// comes to life unless the remote configuration's EnableDebug allows debugging. Development
// builds (--dev) keep it, as the editor does.
#include "framework/Managed.h"

namespace Belmaro {

class DebugObject : public Keel::Managed {
public:
    static constexpr float CheckDelay = 1.0f;

    void Construct() override;

private:
    void Check();
};

} // namespace Belmaro
