#include "framework/ui/FpsCounter.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/Extensions.h"

#include <cmath>
#include <cstdio>

namespace Keel {

std::string FpsCounter::Reading() const {
    // Without a positive interval the counter writes every frame: the rate is then the frames
    // over the time measured, so the readout neither divides by zero nor reads 0.
    double value = 0.0;
    if (UpdateInterval > 0)
        value = FramesCounter / static_cast<double>(UpdateInterval);
    else if (TimeCounter > 0)
        value = FramesCounter / static_cast<double>(TimeCounter);
    long long tenths = std::llround(value * 10.0);
    long long whole = tenths / 10;
    int frac = static_cast<int>(std::llabs(tenths % 10));
    return Extensions::GroupThousands(whole) + "." + std::to_string(frac);
}

void FpsCounter::Write() {
    if (ReadoutText) ReadoutText->text = Reading();
}

void FpsCounter::Construct() {
    if (!Engine::Application::isDevelopmentBuild()) {
        gameObject()->SetActive(false);
        return;
    }
    if (!ReadoutText) ReadoutText = Engine::Ref<Engine::Text>(GetComponent<Engine::Text>());
    Write();
}

void FpsCounter::Process() {
    if (TimeCounter >= UpdateInterval) {
        Write();
        Reset();
    }
    TimeCounter += Engine::Time::unscaledDeltaTime;
    FramesCounter += 1;
}

} // namespace Keel
