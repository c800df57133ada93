#pragma once
// The sounds and mixer sequences the board and its cards ask for, by the sound bank's names.
// Each is silent until the sound bank plugs itself in (it sets these at start).
#include "board/SoundCue.h"

#include <functional>

namespace Belmaro {

struct BoardSounds {
    // Chain.
    static SoundCue chainAddCell, chainStart, chainEnd, chainRemoveCell;
    // Cells.
    static SoundCue chainSuccess, cellDown, breakableBreak, breakablePreBreak;
    // Cards in flight.
    static SoundCue itemSpawn, itemFly, itemReachPlayer, itemReachAddon;
    // Finisher power-ups and chain lengths.
    static SoundCue finisherPowerUpMerge, finisherPowerUpCellAdd, finisherChainLow, finisherChainMed,
        finisherChainHigh;

    // Mixer sequences.
    static std::function<void()> CollectionBeginLowCut, CollectionEndLowCut;
    static std::function<void(float dipInDuration, float dipOutDuration)> FinisherChainSeq, FinisherBurstSeq;

    static void RunCollectionBeginLowCut() {
        if (CollectionBeginLowCut) CollectionBeginLowCut();
    }
    static void RunCollectionEndLowCut() {
        if (CollectionEndLowCut) CollectionEndLowCut();
    }
    static void RunFinisherChainSeq(float dipIn, float dipOut) {
        if (FinisherChainSeq) FinisherChainSeq(dipIn, dipOut);
    }
    static void RunFinisherBurstSeq(float dipIn, float dipOut) {
        if (FinisherBurstSeq) FinisherBurstSeq(dipIn, dipOut);
    }

    // Every cue and sequence back to silent (tests, a sound bank going away).
    static void Clear();
};

} // namespace Belmaro
