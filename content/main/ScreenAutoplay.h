#pragma once
// The autoplay bot's hands on the menus (with --autoplay): it presses the buttons of the dialog
// on top through the real pointer, as a player's finger would: play on the start screen after
// buying the cheapest upgrade it can afford, the offered ads when the ad provider has them
// (bonus, revive, free upgrade, multiplied offline coins), otherwise the decline controls, and
// every confirmation. It waits a moment before each press, as a player reads the screen. Now and
// then it looks through the fighters dialog from the start screen: a page turned by a swipe of
// the finger, another by the arrow, a card tried on, and the dialog closed again.
#include "engine/ui/RectTransform.h"
#include "framework/Managed.h"
#include "framework/ui/Dialog.h"

#include <string>

namespace MainContent {

class ScreenAutoplay : public Keel::Managed {
public:
    float ReadingTime = 0.6f;     // seconds a dialog is looked at before the first press
    float BetweenPresses = 0.35f; // seconds between two presses on the same screen
    int MaxPurchasesPerVisit = 4; // upgrades bought on one visit of the start screen
    int RosterEveryVisits = 3;    // the roster is looked at on every this many start screens

    int Presses() const { return presses_; }

    void Process() override;

private:
    // The control to press on `dialog` now, or none (wait).
    Engine::RectTransform* Choose(Keel::UI::Dialog* dialog);
    Engine::RectTransform* ChooseOnStartScreen(Keel::UI::Dialog* intro);
    Engine::RectTransform* ChooseInRoster(Keel::UI::Dialog* roster);
    void Press(Engine::RectTransform* control);
    // A finger drawn sideways across `area`, a few frames long.
    void Swipe(Engine::RectTransform* area, float pixels);
    bool StepSwipe();

    Engine::Ref<Keel::UI::Dialog> looking_; // the dialog on top last frame
    float lookedFor_ = 0;
    float sincePress_ = 0;
    bool holding_ = false;
    int presses_ = 0;
    int purchases_ = 0;
    int visits_ = 0;          // start screens seen
    bool rosterDone_ = false; // looked at on this visit
    int rosterStep_ = 0;
    int swipeFrames_ = 0; // frames of the swipe still to draw
    Engine::Vector2 swipeAt_, swipeStep_;
};

} // namespace MainContent
