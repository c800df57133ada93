#pragma once
// A frame-rate readout for development builds.
#include "engine/ui/Text.h"
#include "framework/Managed.h"

namespace Keel {

class FpsCounter : public Managed {
public:
    float UpdateInterval = 0.5f;
    float TimeCounter = 0;
    int FramesCounter = 0;
    Engine::Ref<Engine::Text> ReadoutText;

    void Construct() override;
    void Process() override;
    void Reset() {
        TimeCounter = 0;
        FramesCounter = 0;
    }
    // Frames counted over the nominal interval, "N1" formatted.
    std::string Reading() const;

private:
    void Write();
};

} // namespace Keel
