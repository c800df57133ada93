#pragma once
// Ties each environment's start and end pieces to the plain pieces they replace: the special
// piece (entry 1) follows the plain one (entry 0) wherever the street carries it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Belmaro {

class EnvironmentWorld : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> StartChunks; // plain piece, start piece
    std::vector<Engine::Ref<Engine::GameObject>> EndChunks;   // plain piece, end piece

    void Start() override;
};

} // namespace Belmaro
