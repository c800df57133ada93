/*
 * Loads one environment's board sprites, matches its street pieces to the type of stage, and
 * collects its animated props. MakeWorld picks one of three layouts by type. Each layout is a
 * single SetPieces call, which sets the plain and the special piece at both ends so that one of
 * each pair is on and the other off.
 */
#include "scenery/EnvironmentItems.h"

#include "board/BoardArt.h"
#include "game/EnvironmentData.h"
#include "scenery/PropsAnimation.h"

namespace Belmaro {

namespace {

void Show(const std::vector<Engine::Ref<Engine::GameObject>>& pair, size_t index, bool on) {
    if (index < pair.size() && pair[index]) pair[index]->SetActive(on);
}

} // namespace

void EnvironmentItems::SetBoardLooks(const EnvironmentData& data) {
    FieldBackgroundSprite = BoardArt::Load(data.FieldBackgroundSprite);
    FieldBlockSprite = BoardArt::Load(data.FieldBlockSprite);
    // Cleared first, so a second call replaces the breakable sprites instead of appending to them.
    FieldBreakableSprites.clear();
    for (const std::string& name : data.FieldBreakableSprites)
        FieldBreakableSprites.push_back(BoardArt::Load(name));
}

void EnvironmentItems::SetPieces(bool start0, bool start1, bool end0, bool end1) {
    // Both plain pieces must exist before anything is switched. The special ones may be missing,
    // since Show skips an absent entry.
    if (StartChunks.empty() || EndChunks.empty() || !StartChunks[0] || !EndChunks[0]) return;
    Show(StartChunks, 0, start0);
    Show(StartChunks, 1, start1);
    Show(EndChunks, 0, end0);
    Show(EndChunks, 1, end1);
}

void EnvironmentItems::MakeWorld(EnvironmentType type) {
    switch (type) {
    case EnvironmentType::Start:
        MakeWorldStart();
        break;
    case EnvironmentType::End:
        MakeWorldEnd();
        break;
    case EnvironmentType::Endless:
        MakeWorldEndless();
        break;
    }
}

void EnvironmentItems::MakeWorldStart() {
    SetPieces(false, true, true, false);
}

void EnvironmentItems::MakeWorldEnd() {
    SetPieces(true, false, false, true);
}

void EnvironmentItems::MakeWorldEndless() {
    SetPieces(true, false, true, false);
}

void EnvironmentItems::GatherAllProps() {
    AnimatedProps.clear();
    if (!environment) return;
    for (PropsAnimation* props : environment->GetComponentsInChildren<PropsAnimation>(true))
        AnimatedProps.emplace_back(props);
}

} // namespace Belmaro
