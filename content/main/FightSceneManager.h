#pragma once
// The main scene's manager for a level's fights on their own: in place of the start screen,
// dialogs and vault, a plain run through the level's enemies. Beat an enemy and the next one
// steps in after a run down the street; beat the last and the next level starts behind the
// screen cover; lose and the level starts over.
#include "flow/MainManager.h"

namespace MainContent {

class FightSceneManager : public Belmaro::MainManager {
public:
    // Seconds between a level's set-up and its first fight (the fighters walk in meanwhile).
    float FirstFightDelay = 1.0f;
    // Seconds the result pose holds before the next level, or the restart.
    float ResultHold = 1.8f;

    int FightsWon() const { return fightsWon_; }
    int FightsLost() const { return fightsLost_; }
    int LevelsWon() const { return levelsWon_; }

    // Sets the level in hand up from its first enemy, then starts its first fight.
    void GameIntroSequence() override;
    // The beaten enemy goes; the next one steps in, or the level is won.
    void ContinueEnemyDieSequence(bool instant) override;
    void LevelWonSequence() override;
    void FightLostSequence() override;
    void FirstUpdate() override;

    // The level in hand from its first enemy: its objectives, arena, board and both fighters.
    void SetUpLevel();

private:
    bool IsBoss() const;
    void NextEnemy();
    void AfterCover(float hold);

    int fightsWon_ = 0;
    int fightsLost_ = 0;
    int levelsWon_ = 0;
};

} // namespace MainContent
