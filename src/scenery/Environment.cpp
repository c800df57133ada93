/*
 * Keeps one street of chunks in play and drives it through setting up, panning and shaking.
 * SetEnvironment picks the street, puts its chunks on the grid and applies the layout for pan
 * count 0. Each Pan then slides the chunks, moves the front one to the back, raises PanCount and
 * lets CheckEnvironmentRules adapt the street to stage type and count. The front of groundsItems
 * is treated as the leftmost chunk, so list order and positions must stay in step. Awake has to
 * run first, since it records the rest positions of camera and enemy.
 */
#include "scenery/Environment.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/frame/RenderPipeline.h"
#include "fight/FightContext.h"
#include "fight/ShoutText.h"
#include "flow/MainManager.h"
#include "scenery/Clouds.h"
#include "scenery/PropsAnimation.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

namespace {

void SetChunkActive(const GroundItems& chunk, bool on) {
    if (chunk.ground) chunk.ground->SetActive(on);
}

} // namespace

Engine::Ref<Environment> Environment::Global;

EnvironmentItems* Environment::CurrentEnvironment() {
    Environment* env = Global.get();
    return env ? env->Active() : nullptr;
}

// This is the live list, which panning reorders and SetEnvironment refills, so references to its
// elements should not be kept across either.
std::vector<GroundItems>* Environment::grounds() {
    EnvironmentItems* env = CurrentEnvironment();
    return env ? &env->groundsItems : nullptr;
}

EnvironmentItems* Environment::Active() {
    if (activeEnvironment < 0 || activeEnvironment >= static_cast<int>(environments.size())) return nullptr;
    return &environments[static_cast<size_t>(activeEnvironment)];
}

void Environment::Awake() {
    Global.Reset(this);
    // Whatever number was set before is discarded, so Active gives null until SetEnvironment has
    // run.
    activeEnvironment = -1;
    // Recorded before a shake or slide can move them; Shake returns the camera to this place.
    if (cam) camRest_ = cam->localPosition();
    if (EnemyRoot) enemyHome_ = EnemyRoot->position();
}

Engine::Vector3 Environment::EnemyLocation() const {
    if (const MainManager* main = MainManager::Inst.get())
        if (const Engine::Transform* spot = main->EnemyLocationDefault.get()) return spot->position();
    return enemyHome_;
}

// ---- Setting the environment -------------------------------------------------------------------

void Environment::SetEnvironment(int ID, EnvironmentType environmentType) {
    if (ID < 0 || ID >= static_cast<int>(environments.size())) {
        Engine::Debug::LogWarning("The arena has no environment " + std::to_string(ID) +
                                      "; it keeps environment " + std::to_string(activeEnvironment),
                                  this);
        return;
    }
    // Set before the calls below, because they all work on the active environment.
    activeEnvironment = ID;
    FixFastPan();
    ResetEnvironmentChunks();
    // Must be 0 before CheckEnvironmentRules runs, which takes the count as the sign to lay out
    // the first stage.
    PanCount = 0;

    EnvironmentItems& env = environments[static_cast<size_t>(ID)];
    for (size_t i = 0; i < env.groundsItems.size(); ++i) {
        Engine::GameObject* chunk = env.groundsItems[i].ground.get();
        if (!chunk) continue;
        // A pan still under way would carry the chunk off its new place.
        Tweening::DOKill(chunk->transform());
        // Four chunks land at -23.25, 1.75, 26.75 and 51.75. Height and depth are reset to 0 as
        // well.
        chunk->transform()->SetLocalPosition({ChunkStart + ChunkLength * static_cast<float>(i), 0, 0});
    }
    for (size_t i = 0; i < environments.size(); ++i)
        if (Engine::GameObject* root = environments[i].environment.get())
            root->SetActive(static_cast<int>(i) == ID);
    // Lifts the block that the end of a previous level may have put on these layers.
    for (const auto& layer : EnvironmentClouds)
        if (layer) layer->BlockClouds = false;

    CurrentEnvironmentType = environmentType;
    CheckEnvironmentRules();
    // Raised last, so listeners find the chunks, roots and rules already in place.
    OnEnvironmentChange.Invoke(activeEnvironment);
}

namespace {
// The pieces of a stage of `type` before its first pan.
void LayOutFirstStage(EnvironmentItems& env, EnvironmentType type) {
    switch (type) {
    case EnvironmentType::Endless:
        env.MakeWorld(EnvironmentType::Endless);
        break;
    case EnvironmentType::Start:
        env.MakeWorld(EnvironmentType::Start);
        if (!env.EndChunks.empty() && env.EndChunks[0]) env.EndChunks[0]->SetActive(false);
        break;
    // An end stage begins as an endless street; CheckEnvironmentRules builds the real end at the
    // second pan.
    case EnvironmentType::End:
        env.MakeWorldEndless();
        break;
    }
}
} // namespace

void Environment::PrepareEnvironment(int ID, EnvironmentType environmentType) {
    // The active environment is left out because laying it out again would undo its pans.
    if (ID < 0 || ID >= static_cast<int>(environments.size()) || ID == activeEnvironment) return;
    EnvironmentItems& env = environments[static_cast<size_t>(ID)];
    Engine::GameObject* root = env.environment.get();
    // A root that is switched on is skipped too, as its chunks would visibly jump. The layout
    // below uses originalGroundItems, the order SetEnvironment restores.
    if (!root || root->activeSelf()) return;
    // Laid out as SetEnvironment will lay it out (nothing shows: it is inactive), so the
    // pictures come at the sizes it will be drawn.
    for (size_t i = 0; i < env.originalGroundItems.size(); ++i)
        if (Engine::GameObject* chunk = env.originalGroundItems[i].ground.get())
            chunk->transform()->SetLocalPosition({ChunkStart + ChunkLength * static_cast<float>(i), 0, 0});
    LayOutFirstStage(env, environmentType);
    Engine::RenderPipeline::Prefetch(root);
}

void Environment::NextEnvironment() {
    const int count = static_cast<int>(environments.size());
    if (count == 0) return;
    // With three environments, number 2 leads to (2 + 1) % 3 = 0. Before one is set, the first is
    // taken.
    SetEnvironment(activeEnvironment < 0 ? 0 : (activeEnvironment + 1) % count, CurrentEnvironmentType);
}

void Environment::PreviousEnvironment() {
    const int count = static_cast<int>(environments.size());
    if (count == 0) return;
    // Both 0 and the unset -1 lead to the last environment.
    SetEnvironment(activeEnvironment <= 0 ? count - 1 : activeEnvironment - 1, CurrentEnvironmentType);
}

void Environment::ResetEnvironmentChunks() {
    // Pans reorder groundsItems, so the untouched original list supplies the starting order again.
    if (EnvironmentItems* env = Active()) env->groundsItems = env->originalGroundItems;
}

void Environment::FixFastPan() {
    // Every chunk, not only the three a jump to the end switches off: an end stage with more
    // enemies than usual recycles a switched-off chunk, which would leave a hole in the street.
    if (EnvironmentItems* env = Active())
        for (const GroundItems& chunk : env->groundsItems)
            SetChunkActive(chunk, true);
}

void Environment::CheckEnvironmentRules() {
    EnvironmentItems* env = Active();
    if (!env) return;
    if (PanCount == 0) {
        LayOutFirstStage(*env, CurrentEnvironmentType);
        return;
    }
    // From here on a pan has been made. Endless streets are laid out anew after each pan, while
    // the other two types change at fixed counts.
    switch (CurrentEnvironmentType) {
    case EnvironmentType::Endless:
        env->MakeWorld(EnvironmentType::Endless);
        break;
    case EnvironmentType::Start:
        // The piece hidden by the first layout returns with the first pan, and the second pan
        // turns the stage into an endless street.
        if (!env->EndChunks.empty() && env->EndChunks[0]) env->EndChunks[0]->SetActive(true);
        if (PanCount == 2) env->MakeWorldEndless();
        break;
    case EnvironmentType::End:
        if (PanCount == 2) {
            env->MakeWorld(EnvironmentType::End);
            for (const auto& layer : EnvironmentClouds)
                if (layer && layer->AreBlockable) layer->BlockClouds = true;
            // The front chunk was just brought to the left end of the street by recycling, so this
            // hides the leftmost one.
            if (!env->groundsItems.empty()) SetChunkActive(env->groundsItems[0], false);
        }
        break;
    }
}

// ---- Panning -----------------------------------------------------------------------------------

void Environment::ResetGrounds() {
    EnvironmentItems* env = Active();
    if (!env || env->groundsItems.empty()) return;
    // After a slide of 25 the chunks stand at -48.25, -23.25, 1.75 and 26.75. The front one goes
    // to 51.75 and to the end of the list, which restores the starting grid.
    GroundItems first = env->groundsItems.front();
    env->groundsItems.erase(env->groundsItems.begin());
    env->groundsItems.push_back(first);
    if (Engine::GameObject* chunk = first.ground.get()) {
        Engine::Vector3 p = chunk->transform()->localPosition();
        // The far right end of the street (51.75 with the usual four chunks).
        p.x = ChunkStart + ChunkLength * static_cast<float>(env->groundsItems.size() - 1);
        chunk->transform()->SetLocalPosition(p);
    }
}

void Environment::ResetEnemyRoot() {
    if (Engine::Transform* root = EnemyRoot.get())
        root->SetPosition(EnemyLocation() + Engine::Vector3{25, 0, 0});
}

// Finishes an older pan, starts one tween per chunk with a shared arrival callback, then starts
// the enemy's slide. The chunks decide when the pan has arrived; the enemy's slide only feeds
// onUpdate, which therefore stays silent without an EnemyRoot.
void Environment::Pan(std::function<void()> onComplete, std::function<void()> onUpdate) {
    EnvironmentItems* env = Active();
    // A pan called while one is under way finishes that one first, so the chunks stay on their
    // grid.
    if (env)
        for (const GroundItems& chunk :
             std::vector<GroundItems>(env->groundsItems)) // finishing reorders them
            if (chunk.ground) Tweening::DOKill(chunk.ground->transform(), true);
    if (EnemyRoot) Tweening::DOKill(EnemyRoot.get(), true);

    // Cleared after the old tweens were finished, because their callbacks set these flags.
    // Clearing them earlier would let the old arrival swallow the new one.
    recycledThisPan_ = false;
    arrivedThisPan_ = false;
    Engine::Ref<Environment> self(this);
    auto arrive = [self, onComplete] {
        Environment* arena = self.get();
        if (!arena) return;
        // Each chunk's tween calls this, but the first one to finish does the work and the flags
        // stop the rest, so the street is recycled and counted once per pan.
        if (!arena->recycledThisPan_) {
            arena->recycledThisPan_ = true;
            arena->ResetGrounds();
        }
        if (arena->arrivedThisPan_) return;
        arena->arrivedThisPan_ = true;
        // The order matters to callers: onComplete sees the recycled street but still the old
        // PanCount, while OnPan listeners get the raised count before the rules change the street.
        if (onComplete) onComplete();
        arena->PanCount += 1;
        arena->OnPan.Invoke(arena->PanCount);
        arena->CheckEnvironmentRules();
    };

    bool moving = false;
    if (env) {
        // A copy: the first arrival reorders the chunks.
        const std::vector<GroundItems> chunks = env->groundsItems;
        for (const GroundItems& chunk : chunks) {
            Engine::Transform* t = chunk.ground ? chunk.ground->transform() : nullptr;
            // Entries without an object are passed over; they neither move nor hold up the
            // arrival.
            if (!t) continue;
            Tweening::DOMoveX(t, t->position().x - ChunkLength, PanningDuration)
                .SetEase(Tweening::Ease::Linear)
                .OnComplete(arrive);
            moving = true;
        }
    }
    // Without a street there is nothing to wait for; the run still arrives.
    if (!moving) arrive();

    if (Engine::Transform* root = EnemyRoot.get()) {
        ResetEnemyRoot();
        if (FightContext::CurrentEnemyType() == EnemyType::Boss)
            if (const MainManager* main = MainManager::Inst.get(); main && main->FxShoutText)
                main->FxShoutText->Shout(ShoutText::ShoutTypes::BossFight);
        // The root covers 25 units in the same time and with the same linear ease as the chunks,
        // so the enemy seems to stand on the moving street.
        Tweening::DOMove(root, EnemyLocation(), PanningDuration)
            .SetEase(Tweening::Ease::Linear)
            .OnUpdate([onUpdate] {
                if (onUpdate) onUpdate();
            })
            .OnComplete([self] {
                // On arrival the root jumps back to 25 units right of the enemy's place, and an
                // object still parented to it would jump along.
                if (self) self->ResetEnemyRoot();
            });
    }
}

// Switches to an end stage without sliding or counting a pan: PanCount stays as it is. The first
// three chunks go dark, which leaves the fourth of a usual street showing, and FixFastPan turns
// them on again.
void Environment::FastPan(std::function<void()> /*onComplete*/, std::function<void()> /*onUpdate*/) {
    CurrentEnvironmentType = EnvironmentType::End;
    EnvironmentItems* env = Active();
    if (!env) return;
    if (env->EndChunks.size() > 1 && env->EndChunks[1]) env->EndChunks[1]->SetActive(true);
    auto& chunks = env->groundsItems;
    if (chunks.size() > 1 && chunks[0].ground && chunks[1].ground)
        chunks[0].ground->transform()->SetPosition(chunks[1].ground->transform()->position());
    for (size_t i = 0; i < chunks.size() && i < 3; ++i)
        SetChunkActive(chunks[i], false);
}

// ---- Shaking -----------------------------------------------------------------------------------

void Environment::Shake(float power, bool isThrow, std::function<void()> onComplete, bool toTheRight) {
    if (Engine::Transform* c = cam.get()) {
        // A shake that comes during another cuts it off without completing it, so the earlier
        // onComplete is not called.
        Tweening::DOKill(c);
        Tweening::DOShakePosition(c, duration, power, vibrato, randomless, false, true);
        // The stored rest position is the goal, not the current one, so shakes that interrupt each
        // other do not make the camera drift.
        const Engine::Vector3 rest = camRest_;
        auto done = [onComplete] {
            if (onComplete) onComplete();
        };
        if (directionalHits) {
            Tweening::DOLocalMove(c, rest, 0.1f);
            // A hit to the right pushes the camera to the left, by 0.15 to 0.4 units.
            const float push = (toTheRight ? -0.5f : 0.5f) * Engine::Random::Range(0.3f, 0.8f);
            Tweening::DOLocalMoveX(c, rest.x + push, 0.25f * duration).SetEase(Tweening::Ease::OutBack);
            // With duration 0.5 the push lasts 0.125 s and the return 0.3 s, so done runs after
            // about 0.425 s. Without direction it runs after 0.5 + 0.3 = 0.8 s.
            Tweening::DOLocalMove(c, rest, 0.3f).SetDelay(0.25f * duration).OnComplete(done);
        } else {
            Tweening::DOLocalMove(c, rest, 0.3f).SetDelay(duration).OnComplete(done);
        }
    }
    // Kept apart from the camera block, so clouds and props react to a throw even when no camera
    // object is set.
    if (isThrow) {
        for (const auto& layer : EnvironmentClouds)
            if (layer) layer->HaltClouds();
        ThrowProps(true);
    }
}

void Environment::ThrowProps(bool isThrow) {
    if (!isThrow) return;
    if (EnvironmentItems* env = Active())
        for (const auto& props : env->AnimatedProps)
            if (props) props->ThrowProps();
}

} // namespace Belmaro
