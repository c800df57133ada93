#pragma once
// The development scene's behaviour: two fighters in the arena with their health bars, and keys
// and buttons to try combos, ragdolls, shakes, environments, enemy outfits and camera states
// without playing a level. It also prints the enemies' damage and health by level.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SkinThemes.h"

#include <functional>
#include <string>
#include <vector>

namespace Belmaro {

class CameraStates;
class Character;
class Environment;
class HealthBar;
class HealthBarController;

class ZelmorDevelopment : public Engine::Component {
public:
    // The names the bars start with.
    static constexpr const char* PlayerBarName = "PLAYER";
    static constexpr const char* EnemyBarName = "LV. 3 SCUBADIVER";

    std::vector<int> EnvironmentSequence; // environment numbers, cycled by the buttons
    int CurrentEnvironment = 0;           // index into EnvironmentSequence
    std::vector<SkinThemes> Skins;        // enemy outfits, cycled by the buttons
    int CurrentSkin = 0;                  // index into Skins
    Engine::Ref<Engine::Text> DebugEnvironmentName, DebugEquipmentName, DebugText;
    Engine::Ref<Belmaro::HealthBar> PlayerHealthBar, EnemyHealthBar;
    Engine::Ref<Belmaro::HealthBarController> HealthBarController;
    Engine::Ref<Belmaro::Environment> Environment;
    Engine::Ref<Character> PlayerCharacter, EnemyCharacter;
    Engine::Ref<Belmaro::CameraStates> CameraStates;
    float ShakePower = 0.3f;
    bool ShakeJump = false;
    int TracedCombo = 0; // the environment the scene starts in and M returns to

    // Where the damage numbers are drawn, and the camera that places them.
    Engine::Ref<Engine::RectTransform> DamageLayer;
    Engine::Ref<Engine::Camera> DamageCamera;
    // Build fresh fighters (wired by the scene, active): a thrown player when it is reset, a
    // beaten enemy when the player runs on to the next one.
    std::function<Character*()> RebuildPlayer, RebuildEnemy;

    // "[{0}] DMG: {1}({2}) HP: {3}({4}) \n" for every enemy level from `first` to `last`: the
    // level, the damage and its growth over the level before, the health and its growth.
    static std::string EnemyTable(int first = 1, int last = 19);
    // The arena shake of a hit on a development fighter.
    static float HitShakePower(int damageAmount, bool finisherHit);

    // Keys.
    void ToggleDebugCursor();         // Tab
    void ThrowPlayer();               // K
    void PlayerCombo();               // A
    void EnemyCombo();                // S
    void RunToNextEnemy();            // B
    void Shake();                     // N
    void SetTracedComboEnvironment(); // M

    // Buttons.
    void NextEnvironment();
    void PreviousEnvironment();
    void NextSkin();
    void PreviousSkin();
    void StartPieces();
    void EndPieces();
    void JumpToEnd();
    void ScreenStateNormal();
    void ScreenStateWide();
    void ScreenStateBoss();
    void ResetPlayer();
    void ShowEnemyTable();

    // The environment number shown now, or -1 without any.
    int ShownEnvironment() const;
    void RefreshDebugTexts();

    void Start() override;
    void Update() override;

private:
    void Wire(Character* fighter);
    void OnFighterHit(Character* fighter, int damageAmount, bool finisherHit, bool isCritical);
    void OnComboOver(Character* fighter);
    void SetEnemyScale(float scale);
    // Replaces the fighter of one side by a fresh one if it lies on the ground; then its side
    // and bar are full again.
    void Revive(bool playerSide);
    bool Busy() const;
    bool cursorOn_ = false;
    bool running_ = false;
    bool dressed_ = false;
};

} // namespace Belmaro
