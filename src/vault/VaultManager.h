#pragma once
// The vault room on its own ("--scene vault"): a visit starts at once, as the level flow starts
// one (reset, the fly-in 0.6 s later, the dialog 1.9 s after entering); space starts it again.
#include "framework/SceneManager.h"
#include "framework/ui/Dialog.h"
#include "tween/TweenHandle.h"

namespace Belmaro {

class Vault;

class VaultManager : public Keel::SceneManager {
public:
    Engine::Ref<Belmaro::Vault> Vault;
    Engine::Ref<Keel::UI::Dialog> DialogVault;
    float FlyInDelay = 0.6f;
    float DialogDelay = 1.9f;

    // A fresh visit.
    void Enter();

    void FirstStart() override;
    void FirstUpdate() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
    void Destruct() override;

private:
    Tweening::TweenHandle flyIn_, dialog_;
};

} // namespace Belmaro
