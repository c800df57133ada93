/*
 * Holds the one shared set of sound cues and mixer hooks, and the reset that silences them all.
 */
#include "board/BoardSounds.h"

namespace Belmaro {

SoundCue BoardSounds::chainAddCell, BoardSounds::chainStart, BoardSounds::chainEnd,
    BoardSounds::chainRemoveCell;
SoundCue BoardSounds::chainSuccess, BoardSounds::cellDown, BoardSounds::breakableBreak,
    BoardSounds::breakablePreBreak;
SoundCue BoardSounds::itemSpawn, BoardSounds::itemFly, BoardSounds::itemReachPlayer,
    BoardSounds::itemReachAddon;
SoundCue BoardSounds::finisherPowerUpMerge, BoardSounds::finisherPowerUpCellAdd,
    BoardSounds::finisherChainLow, BoardSounds::finisherChainMed, BoardSounds::finisherChainHigh;
std::function<void()> BoardSounds::CollectionBeginLowCut, BoardSounds::CollectionEndLowCut;
std::function<void(float, float)> BoardSounds::FinisherChainSeq, BoardSounds::FinisherBurstSeq;

// The list is written out by hand, so a new cue has to be added here as well or it stays plugged
// in after a reset. Only Play is reset on each cue.
void BoardSounds::Clear() {
    for (SoundCue* cue :
         {&chainAddCell, &chainStart, &chainEnd, &chainRemoveCell, &chainSuccess, &cellDown, &breakableBreak,
          &breakablePreBreak, &itemSpawn, &itemFly, &itemReachPlayer, &itemReachAddon, &finisherPowerUpMerge,
          &finisherPowerUpCellAdd, &finisherChainLow, &finisherChainMed, &finisherChainHigh})
        cue->Play = nullptr;
    // An empty function is what the Run helpers test for; they then skip the call, where calling
    // it would throw.
    CollectionBeginLowCut = nullptr;
    CollectionEndLowCut = nullptr;
    FinisherChainSeq = nullptr;
    FinisherBurstSeq = nullptr;
}

} // namespace Belmaro
