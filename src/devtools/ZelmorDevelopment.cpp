/*
 * Runs a two-fighter test arena from keys and button handlers. Start subscribes to both fighters,
 * so a combo begun here comes back as hits, each giving a shake, a damage number and a bar drop,
 * and then as a combo end that may declare a winner. Combos, the run to the next enemy and the
 * player's reset first ask Busy, so they do not cut into one another. Revive can replace a
 * fighter, and must then repeat the wiring that Start did for the old one.
 */
#include "devtools/ZelmorDevelopment.h"

#include "board/DebugCursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/FloatingText.h"
#include "fight/HealthBar.h"
#include "fight/HealthBarController.h"
#include "fight/Player.h"
#include "fight/Ragdoll.h"
#include "fight/ScrollingDamage.h"
#include "game/Balance.h"
#include "game/GameDatabase.h"
#include "scenery/Environment.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <cstdint>

namespace Belmaro {

namespace {

// Camera views of the rig the scene uses.
constexpr CameraView FightView = CameraView::Fight;
// ScreenStateWide uses this view too, without anyone having won.
constexpr CameraView PlayerWonView = CameraView::IntroAndResult;
constexpr CameraView EnemyWonView = CameraView::FightLost;

// The second modulo lifts a negative remainder back into range: index 0, step -1, count 5 gives
// -1, then 4. Step 0 only pulls a stray index into range, so 7 with count 5 becomes 2. A count of
// zero also gives 0, so callers must rule out an empty list before indexing.
int Wrapped(int index, int step, int count) {
    return count > 0 ? ((index + step) % count + count) % count : 0;
}

// "fighters/station_ticket_tout/torso" -> "station_ticket_tout": the outfit's art folder.
std::string AssetName(const SkinThemes& skin) {
    // Keeps what lies between the last two slashes. With a single slash, as in "tout/torso", it is
    // the part before it, and a path without one is returned whole.
    const std::string& mesh = skin.torso;
    const size_t end = mesh.rfind('/');
    if (end == std::string::npos) return mesh;
    const size_t begin = mesh.rfind('/', end - 1);
    return mesh.substr(begin == std::string::npos ? 0 : begin + 1,
                       end - (begin == std::string::npos ? 0 : begin + 1));
}

} // namespace

// Levels below 1 are skipped, so -2 to 3 lists levels 1 to 3, and a `last` below the first level
// gives an empty string. Growth is worked out afresh for each row, so a table starting at level 4
// still compares with level 3: damage of 12 after 10 reads "DMG: 12(2)".
std::string ZelmorDevelopment::EnemyTable(int first, int last) {
    std::string table;
    first = std::max(first, 1);
    for (int level = first; level <= last; ++level) {
        const int64_t damage = Balance::EnemyDamagePower(level, EnemyType::Normal);
        const int64_t health = Balance::EnemyHealth(level, EnemyType::Normal);
        // Level 1 has no level before it: no growth.
        const int64_t damageBefore =
            level > 1 ? Balance::EnemyDamagePower(level - 1, EnemyType::Normal) : damage;
        const int64_t healthBefore = level > 1 ? Balance::EnemyHealth(level - 1, EnemyType::Normal) : health;
        table += "[" + std::to_string(level) + "] DMG: " + std::to_string(damage) + "(" +
                 std::to_string(damage - damageBefore) + ") HP: " + std::to_string(health) + "(" +
                 std::to_string(health - healthBefore) + ") \n";
    }
    return table;
}

// The division is between integers, which makes it a threshold at 35 points: 34 gives 0.05 and 35
// gives 0.15. A finisher adds 0.3 on top, so a 35-point finisher shakes at 0.45.
float ZelmorDevelopment::HitShakePower(int damageAmount, bool finisherHit) {
    return (finisherHit ? 0.3f : 0.0f) + (damageAmount / 35 >= 1 ? 0.15f : 0.05f);
}

void ZelmorDevelopment::Start() {
    for (Character* fighter : {PlayerCharacter.get(), EnemyCharacter.get()})
        Wire(fighter);
    // Full bars showing their fighter's health in points.
    const auto startBar = [](HealthBar* bar, const char* name, const Character* fighter) {
        if (!bar) return;
        bar->StartProgressBar(name, 1.0f);
        const Player* side = fighter ? fighter->CharacterPlayer.get() : nullptr;
        // A fighter without a player side gets a bar of 100 points.
        bar->ChangeHealth(1.0f, side ? side->HealthCapacity : 100);
    };
    startBar(PlayerHealthBar.get(), PlayerBarName, PlayerCharacter.get());
    startBar(EnemyHealthBar.get(), EnemyBarName, EnemyCharacter.get());
    SetTracedComboEnvironment();
    for (Character* fighter : {PlayerCharacter.get(), EnemyCharacter.get()})
        if (fighter) fighter->ChangeEffectColors();
    RefreshDebugTexts();
    ShowEnemyTable();
    if (HealthBarController) HealthBarController->ShowHealthBars(false);
}

// Must run once for each fighter that enters the scene, including those Revive brings in; a second
// call on the same fighter would subscribe again.
void ZelmorDevelopment::Wire(Character* fighter) {
    if (!fighter) return;
    // Revive destroys fighters, so the callbacks keep a reference they can check instead of the
    // raw pointer.
    Engine::Ref<Character> who(fighter);
    fighter->OnGetHit.Subscribe(this, [this, who](int damage, bool finisherHit, bool critical, bool, bool) {
        if (who) OnFighterHit(who.get(), damage, finisherHit, critical);
    });
    fighter->OnComboEnded.Subscribe(this, [this, who] {
        if (who) OnComboOver(who.get());
    });
}

// `fighter` is the one struck, not the one striking. Whoever is not the current player counts as
// the enemy, which picks the bar and the flags handed to the shake and the number.
void ZelmorDevelopment::OnFighterHit(Character* fighter, int damageAmount, bool finisherHit,
                                     bool isCritical) {
    const bool playerHit = fighter == PlayerCharacter.get();
    if (Belmaro::Environment* arena = Environment.get())
        arena->Shake(HitShakePower(damageAmount, finisherHit), finisherHit, nullptr, playerHit);
    // The number alone: this scene has no food, so no bonus or immunity colours.
    if (DamageLayer) {
        Engine::GameObject* copy =
            FloatingText::Instantiate(GameDatabase::Global().ScrollingDamageTemplate, DamageLayer.get(),
                                      "Scrolling Damage " + std::to_string(damageAmount));
        // The number starts 1.4 units above the fighter's origin, projected through DamageCamera.
        // A copy without a ScrollingDamage component could show nothing, so it is destroyed.
        if (auto* number = copy ? copy->GetComponent<ScrollingDamage>() : nullptr)
            number->Display(FloatingText::ScreenPoint(DamageCamera.get(), fighter->transform()->position() +
                                                                              Engine::Vector3(0, 1.4f, 0)),
                            damageAmount, !playerHit, isCritical, false, false);
        else if (copy)
            Engine::Object::Destroy(copy);
    }
    // The fighter's own player takes the damage (it is bound to the fighter's hits); the bar
    // follows at a hundredth of the damage.
    if (HealthBar* bar = (playerHit ? PlayerHealthBar : EnemyHealthBar).get())
        bar->ReceiveDamage(static_cast<float>(damageAmount) / 100.0f);
}

// Here `fighter` is the one whose combo ended, and so the possible winner. If the opponent is
// still alive, or has no player side to ask, stance and camera stay as they are.
void ZelmorDevelopment::OnComboOver(Character* fighter) {
    Character* opponent = fighter->EnemyCharacter.get();
    const Player* beaten = opponent ? opponent->CharacterPlayer.get() : nullptr;
    if (!beaten || beaten->Alive) return;
    fighter->ToggleWonState(true);
    if (CameraStates)
        CameraStates->Set(fighter == PlayerCharacter.get() ? PlayerWonView : EnemyWonView, true, false);
}

void ZelmorDevelopment::Update() {
    // The enemy picks a look of the arena's theme when it starts; then it wears the chosen one.
    Character* enemy = EnemyCharacter.get();
    // Checked each frame because the enemy may start later than this component, and an outfit put
    // on earlier would be lost to its own pick. The flag limits this to one dressing per enemy
    // until Revive lowers it for a rebuilt one.
    if (!dressed_ && enemy && enemy->started() && enemy->CharacterCustomisation &&
        enemy->CharacterCustomisation->SkinThemes() && !Skins.empty()) {
        dressed_ = true;
        CurrentSkin = Wrapped(CurrentSkin, 0, static_cast<int>(Skins.size()));
        enemy->CharacterCustomisation->SetSkin(&Skins[static_cast<size_t>(CurrentSkin)], 0, 0, true);
        RefreshDebugTexts();
    }
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Tab)) ToggleDebugCursor();
    if (Input::GetKeyDown(KeyCode::K)) ThrowPlayer();
    if (Input::GetKeyDown(KeyCode::A)) PlayerCombo();
    if (Input::GetKeyDown(KeyCode::S)) EnemyCombo();
    if (Input::GetKeyDown(KeyCode::B)) RunToNextEnemy();
    if (Input::GetKeyDown(KeyCode::N)) Shake();
    if (Input::GetKeyDown(KeyCode::M)) SetTracedComboEnvironment();
}

// True while either fighter is in a combo or the arena is panning to the next enemy. Throws,
// shakes and changes of environment or outfit do not ask it.
bool ZelmorDevelopment::Busy() const {
    for (const Character* c : {PlayerCharacter.get(), EnemyCharacter.get()})
        if (c && c->ComboRunning()) return true;
    return running_;
}

void ZelmorDevelopment::ToggleDebugCursor() {
    cursorOn_ = !cursorOn_;
    DebugCursor::EnableCursor(cursorOn_);
}

void ZelmorDevelopment::ThrowPlayer() {
    Character* player = PlayerCharacter.get();
    // A player already lying as a ragdoll is not thrown again; ResetPlayer is what replaces it.
    if (!player || (player->CharacterRagdoll && player->CharacterRagdoll->Activated())) return;
    player->ActivateRagdoll(static_cast<int>(Ragdoll::ForceVariation::Punch));
}

void ZelmorDevelopment::PlayerCombo() {
    Character* player = PlayerCharacter.get();
    // A combo needs someone to hit, so a missing enemy blocks it just as a running combo does.
    if (!player || !EnemyCharacter || Busy()) return;
    player->AnimateCombo(player->GenerateCombo(2), 999999, -1);
}

void ZelmorDevelopment::EnemyCombo() {
    Character* enemy = EnemyCharacter.get();
    if (!enemy || !PlayerCharacter || Busy()) return;
    enemy->InitiateComboOfLength(6, 1, -1);
}

void ZelmorDevelopment::RunToNextEnemy() {
    Belmaro::Environment* arena = Environment.get();
    if (!arena || Busy()) return;
    // Raised before the pan begins and lowered only in its callback, so combos, further runs and
    // the player's reset are refused for the whole way.
    running_ = true;
    // Hidden during the run; the callback recognises by the inactive object that an enemy still
    // has to be brought back.
    if (EnemyCharacter) EnemyCharacter->gameObject()->SetActive(false);
    if (PlayerCharacter) PlayerCharacter->ToggleRunState(true);
    Engine::Ref<ZelmorDevelopment> self(this);
    arena->Pan(
        [self] {
            // This component may be gone by the time the pan calls back.
            if (!self) return;
            self->running_ = false;
            if (self->PlayerCharacter) self->PlayerCharacter->ToggleRunState(false);
            // A beaten enemy is followed by a fresh one.
            if (self->EnemyCharacter && !self->EnemyCharacter->gameObject()->activeSelf()) {
                self->EnemyCharacter->gameObject()->SetActive(true);
                const Player* side = self->EnemyCharacter->CharacterPlayer.get();
                // An enemy that was still alive simply reappears. Only a beaten one is revived,
                // and the camera then returns from the result view set by OnComboOver.
                if (side && !side->Alive) {
                    self->Revive(false);
                    if (self->CameraStates) self->CameraStates->Set(FightView, true, false);
                }
            }
            // Ends the winning stance from the last fight, whether or not a new enemy was needed.
            if (self->PlayerCharacter) self->PlayerCharacter->ToggleWonState(false);
        },
        nullptr);
}

void ZelmorDevelopment::Shake() {
    if (Environment) Environment->Shake(ShakePower, ShakeJump, nullptr, false);
}

// If TracedCombo occurs more than once in the sequence, the last place counts: for 4, 7, 4 and a
// TracedCombo of 4 the index becomes 2, and the next-environment button wraps to 0.
void ZelmorDevelopment::SetTracedComboEnvironment() {
    // The buttons carry on from where M put the arena.
    for (size_t i = 0; i < EnvironmentSequence.size(); ++i)
        if (EnvironmentSequence[i] == TracedCombo) CurrentEnvironment = static_cast<int>(i);
    if (Environment) Environment->SetEnvironment(TracedCombo, EnvironmentType::Endless);
    RefreshDebugTexts();
}

// The index moved here is also what StartPieces and EndPieces read through ShownEnvironment, so
// they act on the environment last chosen.
void ZelmorDevelopment::NextEnvironment() {
    if (EnvironmentSequence.empty()) return;
    CurrentEnvironment = Wrapped(CurrentEnvironment, 1, static_cast<int>(EnvironmentSequence.size()));
    if (Environment)
        Environment->SetEnvironment(EnvironmentSequence[static_cast<size_t>(CurrentEnvironment)],
                                    EnvironmentType::Endless);
    RefreshDebugTexts();
}

void ZelmorDevelopment::PreviousEnvironment() {
    if (EnvironmentSequence.empty()) return;
    // Stepping back from the first entry lands on the last: index 0 of three becomes 2.
    CurrentEnvironment = Wrapped(CurrentEnvironment, -1, static_cast<int>(EnvironmentSequence.size()));
    if (Environment)
        Environment->SetEnvironment(EnvironmentSequence[static_cast<size_t>(CurrentEnvironment)],
                                    EnvironmentType::Endless);
    RefreshDebugTexts();
}

// The choice is kept even with no enemy to wear it; Update puts it on once an undressed one has
// started.
void ZelmorDevelopment::NextSkin() {
    if (Skins.empty()) return;
    CurrentSkin = Wrapped(CurrentSkin, 1, static_cast<int>(Skins.size()));
    if (EnemyCharacter && EnemyCharacter->CharacterCustomisation)
        EnemyCharacter->CharacterCustomisation->SetSkin(&Skins[static_cast<size_t>(CurrentSkin)], 0, 0, true);
    RefreshDebugTexts();
}

void ZelmorDevelopment::PreviousSkin() {
    if (Skins.empty()) return;
    CurrentSkin = Wrapped(CurrentSkin, -1, static_cast<int>(Skins.size()));
    if (EnemyCharacter && EnemyCharacter->CharacterCustomisation)
        EnemyCharacter->CharacterCustomisation->SetSkin(&Skins[static_cast<size_t>(CurrentSkin)], 0, 0, true);
    RefreshDebugTexts();
}

void ZelmorDevelopment::StartPieces() {
    // A result of -1 means there is no environment to show, and the arena is then left alone.
    const int env = ShownEnvironment();
    if (Environment && env >= 0) Environment->SetEnvironment(env, EnvironmentType::Start);
}

void ZelmorDevelopment::EndPieces() {
    const int env = ShownEnvironment();
    if (Environment && env >= 0) Environment->SetEnvironment(env, EnvironmentType::End);
}

void ZelmorDevelopment::JumpToEnd() {
    if (Environment) Environment->FastPan(nullptr, nullptr);
}

// Sets the scale outright instead of multiplying the current one, so choosing the boss state twice
// stays at 1.3 and does not become 1.69.
void ZelmorDevelopment::SetEnemyScale(float scale) {
    if (EnemyCharacter) EnemyCharacter->transform()->SetLocalScale(Engine::Vector3::one() * scale);
}

void ZelmorDevelopment::ScreenStateNormal() {
    // Undoes the enlargement left by the boss state.
    SetEnemyScale(1.0f);
    if (CameraStates) CameraStates->Set(FightView, true, false);
}

void ZelmorDevelopment::ScreenStateWide() {
    SetEnemyScale(1.0f);
    if (CameraStates) CameraStates->Set(PlayerWonView, true, false);
}

// Shares the fight view with the normal state; the larger enemy and the last camera argument set
// it apart.
void ZelmorDevelopment::ScreenStateBoss() {
    SetEnemyScale(1.3f);
    if (CameraStates) CameraStates->Set(FightView, true, true);
}

void ZelmorDevelopment::Revive(bool playerSide) {
    // References to the members themselves, so that replacing the slot below updates the scene's
    // own fighter and one body serves both sides.
    Engine::Ref<Character>& slot = playerSide ? PlayerCharacter : EnemyCharacter;
    Engine::Ref<Character>& other = playerSide ? EnemyCharacter : PlayerCharacter;
    const std::function<Character*()>& rebuild = playerSide ? RebuildPlayer : RebuildEnemy;
    Character* fighter = slot.get();
    // A thrown fighter does not stand up again: a fresh one takes its place.
    if (fighter && fighter->CharacterRagdoll && fighter->CharacterRagdoll->Activated() && rebuild) {
        // If the rebuild yields nothing, the old fighter stays and only has its side and bar
        // refilled.
        if (Character* fresh = rebuild()) {
            // Read before the old object is destroyed, so an enemy enlarged by the boss state is
            // replaced by one of the same size.
            const Engine::Vector3 scale = fighter->transform()->localScale();
            Engine::Object::Destroy(fighter->gameObject());
            slot.Reset(fresh);
            fresh->transform()->SetLocalScale(scale);
            // The opponent still refers to the destroyed fighter; without this OnComboOver could
            // not find the newcomer it has beaten.
            if (other) other->EnemyCharacter.Reset(fresh);
            // The subscriptions were made on the old fighter, so the new one would otherwise cause
            // no shakes, numbers or bar changes.
            Wire(fresh);
            fresh->ChangeEffectColors();
            if (!playerSide) dressed_ = false; // put the chosen outfit on again
            fighter = fresh;
        }
    }
    if (!fighter) return;
    // Reached by replaced and standing fighters alike. The side is reset first, and then its
    // capacity is given to the full bar.
    if (Player* side = fighter->CharacterPlayer.get()) {
        side->Reset();
        if (HealthBar* bar = (playerSide ? PlayerHealthBar : EnemyHealthBar).get())
            bar->ChangeHealth(1.0f, side->HealthCapacity);
    }
}

void ZelmorDevelopment::ResetPlayer() {
    // Revive may destroy the player, which must not happen in the middle of a combo or a run.
    if (Busy()) return;
    Revive(true);
    if (PlayerCharacter) PlayerCharacter->ToggleWonState(false);
    if (CameraStates) CameraStates->Set(FightView, true, false);
}

void ZelmorDevelopment::ShowEnemyTable() {
    if (DebugText) DebugText->text = EnemyTable();
}

// The sequence entry goes before the arena's own number: with 4, 7 and index 1 the answer is 7,
// while index 2 lies outside and falls back to the active environment.
int ZelmorDevelopment::ShownEnvironment() const {
    if (!EnvironmentSequence.empty() && CurrentEnvironment >= 0 &&
        CurrentEnvironment < static_cast<int>(EnvironmentSequence.size()))
        return EnvironmentSequence[static_cast<size_t>(CurrentEnvironment)];
    return Environment ? Environment->activeEnvironment : -1;
}

// The name is read from the arena's active environment, not from CurrentEnvironment, so callers
// change the arena first and refresh afterwards.
void ZelmorDevelopment::RefreshDebugTexts() {
    if (DebugEnvironmentName) {
        const Belmaro::Environment* arena = Environment.get();
        const int env = arena ? arena->activeEnvironment : -1;
        DebugEnvironmentName->text = arena && env >= 0 && env < static_cast<int>(arena->environments.size())
                                         ? arena->environments[static_cast<size_t>(env)].EnvironmentName
                                         : std::string();
    }
    if (DebugEquipmentName) {
        // Wraps the index without storing it, so a stray CurrentSkin shows the right outfit even
        // before Update has corrected it.
        const SkinThemes* skin =
            Skins.empty()
                ? nullptr
                : &Skins[static_cast<size_t>(Wrapped(CurrentSkin, 0, static_cast<int>(Skins.size())))];
        DebugEquipmentName->text = skin ? skin->skinName + " / " + AssetName(*skin) : std::string();
    }
}

} // namespace Belmaro
