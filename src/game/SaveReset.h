#pragma once
// Back to a first launch: both save files removed (through the crash-safe file layer, leftovers
// of a write included), every saved and per-run value at its default, no save pending, and the
// defaults written as a first launch writes them.
namespace Belmaro {

struct SaveReset {
    // False (with a warning) when a file could not be removed; the defaults apply all the same.
    static bool DeleteSavesAndRestoreDefaults();
};

} // namespace Belmaro
