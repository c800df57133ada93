/*
 * Builds a small tree of particle systems, swaps two colours in at its root with EffectWorldColors
 * and checks which systems took them.
 */
#include "ArenaFixture.h"

#include "engine/anim/ParticleSystem.h"
#include "scenery/EffectWorldColors.h"

namespace ArenaTesting {

namespace {

struct EffectWorldColorsTest : ArenaTest {};

TEST_F(EffectWorldColorsTest, EveryEffectBelowButTheUntaggedOnesTakesTheColours) {
    GameObject* root = GameObject::Create("Hit Effect");
    auto* own = root->AddComponent<Engine::ParticleSystem>();
    GameObject* sparks = GameObject::Create("Sparks", root->transform());
    auto* child = sparks->AddComponent<Engine::ParticleSystem>();
    // Placed under Sparks, two levels below the root, so the tag has to be respected deeper than
    // the root's own children.
    GameObject* smoke = GameObject::Create("Smoke", sparks->transform());
    smoke->SetTag("NoVFXColor");
    auto* kept = smoke->AddComponent<Engine::ParticleSystem>();
    // Differs from both swapped colours, so a change would show in the last checks.
    kept->startColor = Engine::Color::Hex("#123456");
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    // Switched off, so the swap must reach inactive objects as well.
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<Engine::ParticleSystem>();

    const Engine::Color a = Engine::Color::Hex("#FF9A22"), b = Engine::Color::Hex("#C82727");
    root->AddComponent<EffectWorldColors>()->SwapColors(a, b);
    for (Engine::ParticleSystem* ps : {own, child, inactive}) {
        EXPECT_EQ(ps->startColor, a) << ps->name();
        EXPECT_EQ(ps->startColorB, b) << ps->name();
        EXPECT_TRUE(ps->randomBetweenTwoColors) << ps->name();
    }
    EXPECT_EQ(kept->startColor, Engine::Color::Hex("#123456"));
    EXPECT_FALSE(kept->randomBetweenTwoColors);
}

} // namespace

} // namespace ArenaTesting
