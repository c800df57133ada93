// What the browser tests and the page read of the running game: the board's cards where the finger
// would touch them, the coins, the cards collected so far and the frame times. Only in the
// browser build; the page calls these through Module.ccall.
#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/CollectionChain.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/Game.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

struct ProbeState {
    Engine::Ref<Belmaro::CellField> field;
    Engine::ScopedSubscription collapse;
    int collected = 0; // cards taken by finished chains since the page loaded
    int chains = 0;
    std::string text; // the last answer, alive until the next call
};

ProbeState& P() {
    static ProbeState p;
    return p;
}

// The board of the running scene, watched for finished chains.
Belmaro::CellField* Field() {
    ProbeState& p = P();
    if (!p.field) {
        p.field = Engine::World::Get().FindObjectOfType<Belmaro::CellField>();
        if (p.field)
            p.collapse = p.field->OnCollectionCollapse.Subscribe([](Belmaro::CollectionChain* chain) {
                ++P().chains;
                if (chain) P().collected += chain->CurrentChainLength();
            });
    }
    return p.field.get();
}

// The camera that picks the object: the highest depth whose mask takes its layer.
const Engine::Camera* PickingCamera(const Engine::GameObject& go) {
    const Engine::Camera* best = nullptr;
    for (const Engine::Camera* c : Engine::Camera::allCameras())
        if ((c->cullingMask & (1 << go.layer)) && (!best || c->depth > best->depth)) best = c;
    return best;
}

} // namespace

extern "C" {

// {"frame", "time", "coins", "chains", "collected", "receptive", "screen": [w, h], "audioSeconds",
//  "audioRate",
//  "cells": [{"x", "y", "id", "sx", "sy"}]}; sx, sy in screen pixels, origin top-left as on
// the page. Cells without a card or off every camera are left out.
EMSCRIPTEN_KEEPALIVE const char* sb_probe_state() {
    nlohmann::json j;
    j["frame"] = Engine::Time::frameCount;
    j["time"] = Engine::Time::unscaledTime;
    j["coins"] = Belmaro::Game::Coins;
    j["screen"] = {Engine::Screen::width(), Engine::Screen::height()};
    j["audioSeconds"] = Engine::AudioSettings::dspTime(); // mixed for Web Audio so far
    j["audioRate"] = Engine::AudioSettings::outputSampleRate();
    nlohmann::json cells = nlohmann::json::array();
    Belmaro::CellField* field = Field();
    j["receptive"] = field && field->IsReceptive();
    if (field) {
        for (const auto& ref : field->Cells) {
            const Belmaro::Cell* cell = ref.get();
            if (!cell || !cell->Item() || !cell->gameObject()->activeInHierarchy()) continue;
            const Engine::Camera* cam = PickingCamera(*cell->gameObject());
            if (!cam) continue;
            Engine::Vector3 s = cam->WorldToScreenPoint(cell->transform()->position());
            if (s.x < 0 || s.y < 0 || s.x >= Engine::Screen::width() || s.y >= Engine::Screen::height())
                continue;
            cells.push_back({{"x", cell->Placement.X},
                             {"y", cell->Placement.Y},
                             {"id", cell->Item()->Id},
                             {"sx", s.x},
                             {"sy", Engine::Screen::height() - s.y}});
        }
    }
    j["cells"] = std::move(cells);
    j["chains"] = P().chains;
    j["collected"] = P().collected;
    P().text = j.dump();
    return P().text.c_str();
}

// {"frames", "meanMs", "p95Ms", "maxMs"}: the work of each browser frame (events, the game's
// step, drawing and presenting), over the frames since the last call.
EMSCRIPTEN_KEEPALIVE const char* sb_probe_frame_stats() {
    std::vector<double> ms = Engine::Loop::TakeFrameWorkMilliseconds();
    nlohmann::json j;
    j["frames"] = ms.size();
    if (!ms.empty()) {
        double sum = 0;
        for (double m : ms)
            sum += m;
        std::sort(ms.begin(), ms.end());
        j["meanMs"] = sum / static_cast<double>(ms.size());
        j["p95Ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        j["maxMs"] = ms.back();
    }
    P().text = j.dump();
    return P().text.c_str();
}

// Adds coins the way a reward does and asks for the save that follows every coin change (the
// debug panel's coin button; the reload test checks that the saved coins come back).
EMSCRIPTEN_KEEPALIVE void sb_probe_add_coins(int coins) {
    Belmaro::Game::AddCoins(coins);
    Belmaro::Game::SaveData(true, true);
}

} // extern "C"
