#pragma once
// The showcase scene's kit: its layout on the 1080 x 1920 reference screen, the UI and world
// helpers its cards are built with, and the ragdoll of boxes.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Button.h"

#include <string>

namespace ShowcaseContent {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

// Layout in pixels of the 1080 x 1920 reference screen, y down from the top; the camera shows
// 100 pixels per world unit, so world and canvas line up at any window size.
inline constexpr float kPixelsPerUnit = 100;
inline Engine::Vector3 WorldAt(float x, float y, float z = 0) {
    return {(x - 540) / kPixelsPerUnit, (960 - y) / kPixelsPerUnit, z};
}

// Two columns of cards.
inline constexpr float kLeft = 276, kRight = 804, kCardWidth = 516;
inline constexpr float kRow1 = 385, kRow1Height = 340;  // SVG sizes | scroll view
inline constexpr float kRow2 = 720, kRow2Height = 300;  // masked sprite | line
inline constexpr float kRow3 = 1060, kRow3Height = 350; // particles | ragdoll
inline constexpr float kRow4 = 1575, kRow4Height = 650; // widgets | dialogs

inline const Color kInk = Color::Hex("#FFF4DC");
inline const Color kSoft = Color::Hex("#CFC3EA");
inline const Color kGold = Color::Hex("#FFC94A");

inline constexpr const char* kCutoffParameter = "showcaseCutoff";
inline constexpr float kCutoffLow = 180, kCutoffHigh = 7200;

// A whole number with thousands separated by commas.
std::string Grouped(int n);

// UI on the screen canvas, offsets from the parent's centre.
RectTransform* UiRect(const std::string& name, Transform* parent, Vector2 offset, Vector2 size);
// A rect placed at a reference-screen point (the canvas's centre anchors it).
RectTransform* UiAt(const std::string& name, Transform* canvas, float x, float y, Vector2 size);
Engine::Text* UiText(const std::string& name, Transform* parent, Vector2 offset, Vector2 size, int fontSize,
                     Color color, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
Engine::Image* UiImage(GameObject* go, const Engine::SpritePtr& sprite, Color color, bool sliced);
// The cards' and the buttons' sliced pictures.
Engine::SpritePtr CardSprite();
Engine::SpritePtr PillSprite();
// A card with its title at a reference-screen point.
RectTransform* UiCard(Transform* canvas, const std::string& title, float x, float y, float height);
// A pill button with a label, tinted.
Keel::UI::Button* UiButton(const std::string& name, Transform* parent, Vector2 offset, Vector2 size,
                           const std::string& label, Color tint, int fontSize = 42);

// A card with its title in the world, behind what the card shows.
void WorldCard(const std::string& title, float x, float y, float height);
Engine::SpriteRenderer* WorldSprite(const std::string& name, Transform* parent, const char* art,
                                    Vector3 position, int order);

// A torso, a head, two arms and two legs pinned together.
// Built switched off so every body takes its settings before it joins the simulation.
GameObject* BuildRagdoll(Vector3 at);
// A static body (the ragdoll's floor and walls), drawn when `visible`.
void StaticBox(const std::string& name, Vector3 centre, Vector2 size, bool visible);

} // namespace ShowcaseContent
