#pragma once
// One environment of the arena as the scene lays it out: its street chunks, start and end
// pieces, the board's looks and the enemies' outfits of its theme.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/EnvironmentType.h"
#include "game/SkinThemes.h"

#include <optional>
#include <string>
#include <vector>

namespace Belmaro {

class PropsAnimation;
struct EnvironmentData;

// One street chunk.
struct GroundItems {
    Engine::Ref<Engine::GameObject> ground; // the chunk's root
    Engine::Ref<PropsAnimation> props;      // its props
};

struct EnvironmentItems {
    std::string EnvironmentName;
    Engine::Ref<Engine::GameObject> environment;  // switched on only while active
    std::vector<GroundItems> groundsItems;        // current left-to-right order
    std::vector<GroundItems> originalGroundItems; // initial order
    std::vector<SkinThemes> themeSkin;            // what normal enemies and world bosses wear
    std::optional<SkinThemes> bossThemeSkin;      // what bosses wear
    Engine::SpritePtr FieldBackgroundSprite;
    Engine::SpritePtr FieldBlockSprite;
    std::vector<Engine::SpritePtr> FieldBreakableSprites; // by remaining cell health - 1
    std::vector<Engine::Ref<PropsAnimation>> AnimatedProps;
    // Entry 0 the plain piece, entry 1 the start (or end) piece that replaces it.
    std::vector<Engine::Ref<Engine::GameObject>> StartChunks;
    std::vector<Engine::Ref<Engine::GameObject>> EndChunks;

    // The board's looks from the database's record of the environment, by its art names. The
    // arena's builder dresses every environment this way; a board without an arena (development
    // scenes, tests) takes its looks the same way, so the board reads them from here alone.
    void SetBoardLooks(const EnvironmentData& data);

    void MakeWorld(EnvironmentType type);
    void MakeWorldStart();
    void MakeWorldEnd();
    void MakeWorldEndless();
    // Authoring aid: AnimatedProps = every PropsAnimation below `environment`.
    void GatherAllProps();

private:
    void SetPieces(bool start0, bool start1, bool end0, bool end1);
};

} // namespace Belmaro
