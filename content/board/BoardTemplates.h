#pragma once
// The board's templates: the cell, the five food cards and the finisher power-up (registered
// under the game database's template names by RegisterCardTemplates), their effects, and a complete board
// with its camera. Each builder returns a fresh inactive hierarchy made at its spot; the caller places and
// activates it.
#include "board/BoardTemplate.h"
#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/FieldCamera.h"
#include "board/WidgetCombo.h"
#include "engine/anim/ParticleSystem.h"

namespace BoardContent {

// Template names of the game database.
inline constexpr const char* CardTemplateNames[] = {"CardPizza", "CardChips", "CardDonut", "CardHotDog",
                                                    "CardEnergy"};
inline constexpr const char* FinisherTemplateName = "CardPowerupFinisher";

Belmaro::Cell* BuildCell(Belmaro::BuildSpot spot = {nullptr, "Cell"});
Belmaro::BoardTemplate<Belmaro::Cell> CellTemplate();
// A food card of kind 0..4.
Belmaro::CellItem* BuildCard(int kind, Belmaro::BuildSpot spot);
Belmaro::CellItem* BuildFinisher(Belmaro::BuildSpot spot = {nullptr, FinisherTemplateName});
Engine::ParticleSystem* BuildCollapsePuff(Belmaro::BuildSpot spot = {nullptr, "CollapsePuff"});

// A board (not yet generated) with its groups, mask, background, touch area and chain.
Belmaro::CellField* BuildBoard();
// An orthographic camera framing boards, with its FieldCamera.
Belmaro::FieldCamera* BuildFieldCamera();

// The objectives widget with `tiles` tiles, laid out to sit above a board; its board is `field`.
Belmaro::WidgetCombo* BuildWidgetCombo(int tiles, Belmaro::CellField* field);

// Registers the five cards and the finisher under the database's template names (again: the same).
void RegisterCardTemplates();

// The looks of card kind 0..4: main colour (glow and particles).
Engine::Color KindColor(int kind);

} // namespace BoardContent
