#pragma once
// The hint finger on the board: after a while without a chain it shows a prepared path, pressing
// on its first card, dragging along it and back to the start and letting go. It feeds the board
// the same touches a finger would, so the chain lights up; as it always ends on one card, nothing
// is collected. A touch of the player hides it; the rest of its drag reaches the board at once,
// before the player's touch does, so the two never mix in one chain.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tween/TweenHandle.h"

#include <cstdint>
#include <vector>

namespace Belmaro {

class Cell;
class CellField;

struct Coordinates {
    int x = 0;
    int y = 0;
};

struct Steps {
    std::vector<Belmaro::Coordinates> Coordinates; // the cells in drawing order
};

struct TutorialLevel {
    std::vector<Belmaro::Steps> Steps; // by step number
};

class TutorialManager : public Engine::Component {
public:
    // Scene data.
    std::vector<Belmaro::TutorialLevel> TutorialLevel; // by level number
    Engine::Ref<Belmaro::CellField> CellField;
    Engine::SpritePtr FingerIdle;
    Engine::SpritePtr FingerClicked;
    bool ShowHint = false;
    int Level = 0;
    int Step = 0;

    // Runtime.
    Engine::Ref<Engine::SpriteRenderer> FingerSR;
    bool ShowingHint = false;
    float HintTimer = 1.0f;
    float HintShowSpeed = 1.0f;

    // Seconds without a hint before the next one.
    static constexpr float HintInterval = 5.0f;

    // Shows the path of step Step of tutorial level `level` now.
    void StartShowHint(int level);
    // Hides the finger; a demonstration under way sends the board the rest of its drag at once.
    void StopShowingHint();
    void PlayHintPath(int level, int step);

    // The path of a level's step, or none.
    const std::vector<Coordinates>* Path(int level, int step) const;
    // A demonstration is under way (waiting to show, or showing).
    bool Demonstrating() const { return cursor_ < steps_.size(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Op : uint8_t { Wait, Show, Pause, Move, Press, Enter, Release, Idle, Clicked, Stop };
    struct Action {
        Op op = Op::Pause;
        float seconds = 0;
        Engine::Ref<Cell> cell;
    };
    // Runs the demonstration on by `dt` seconds; while the finger is hidden nothing waits.
    void Advance(float dt);
    void Do(const Action& a);
    void BeforeTouches(); // before the frame's touches reach the cells
    void Cancel();
    bool BoardFree() const;
    void ShowFinger(bool on, const Engine::SpritePtr& sprite);

    std::vector<Action> steps_;
    size_t cursor_ = 0;
    float elapsed_ = 0;
    bool begun_ = false;
    bool flushing_ = false;
    Tweening::TweenHandle move_;
    int hook_ = -1;
};

} // namespace Belmaro
