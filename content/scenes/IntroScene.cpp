// The game's first scene ("Intro"): the title over a sunset street, a loading bar that fills for
// at least three seconds while the main scene loads behind it, then a fade into the start screen.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "flow/IntroManager.h"
#include "flow/LoadingProgressBar.h"
#include "framework/Ignition.h"
#include "framework/ui/AnimationController.h"
#include "scenery/CloudAnimation.h"
#include "scenes/ContentScenes.h"
#include "screens/ProgressBar2.h"
#include "sound/SoundBank.h"
#include "ui/DialogKit.h"

#include <memory>
#include <string>

namespace {

using namespace DialogKit;
using Engine::Color;
using Engine::RectTransform;

constexpr float FadeOutLength = 0.6f;
constexpr float BarWidth = 760;

// The whole intro canvas fades away over the main scene.
Engine::ClipPtr FadeOutClip() {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = Belmaro::IntroManager::FadeOutClipName;
    clip->length = FadeOutLength;
    clip->wrapMode = Engine::WrapMode::Once;
    clip->CustomCurve("", "CanvasGroup.alpha",
                      Engine::AnimationCurve({{0, 1, 0, 0}, {FadeOutLength, 0, -2.0f / FadeOutLength, 0}}));
    return clip;
}

void Build(Engine::Scene&) {
    // The audio manager lives for the process from here: the start-up restore applies the saved
    // music and sound switches to it, and the loading screen already has its music.
    SoundContent::BuildAudioManager();
    Engine::GameObject* root = Engine::GameObject::Create("IntroManager");
    auto* manager = root->AddComponent<Belmaro::IntroManager>();

    Engine::GameObject* canvasObject = Engine::GameObject::CreateWith<RectTransform>("IntroCanvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetMatchWidthOrHeight(0);
    canvas->sortingOrder = 500; // over everything the main scene draws while it loads
    canvasObject->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* ui = canvasObject->transform();

    RectTransform* back = Stretch(ui, "Backdrop");
    auto* backImage = back->gameObject()->AddComponent<Engine::Image>();
    backImage->sprite = Engine::Sprite::Load("ui/menu/intro_backdrop.svg");
    backImage->raycastTarget = true; // nothing behind takes a press while loading

    // Clouds drift across the sky behind the title, each from its start marker on the left to
    // its end marker on the right, at a size and speed drawn per crossing.
    RectTransform* sky = Stretch(ui, "MenuClouds");
    auto* holder = sky->gameObject()->AddComponent<Belmaro::CloudHolder>();
    RectTransform* drifting = Stretch(sky, "Clouds"); // the holder's first child: the clouds themselves
    RectTransform* markers = Stretch(sky, "Markers");
    const char* cloudArt[] = {"arena/desert/cloud_0.svg", "arena/desert/cloud_1.svg",
                              "arena/desert/cloud_2.svg"};
    const float cloudHeights[] = {1760, 1600, 860};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        holder->cloudPos.emplace_back(
            Rect(markers, "Start" + n, {-820, cloudHeights[i]}, {10, 10}, {0.5f, 0}));
        holder->cloudEndPos.emplace_back(
            Rect(markers, "End" + n, {820, cloudHeights[i]}, {10, 10}, {0.5f, 0}));
        RectTransform* cloud = Rect(drifting, "Cloud" + n, {-820, cloudHeights[i]}, {420, 144}, {0.5f, 0});
        Icon(cloud, cloudArt[i])->color = Color(1, 1, 1, 0.35f); // a haze over the sunburst
        auto* drift = cloud->gameObject()->AddComponent<Belmaro::CloudAnimation>();
        drift->cloudID = i;
        drift->cloudPosHolder.Reset(holder);
        holder->clouds.emplace_back(drift);
    }

    // The title: the snacks around the name.
    const char* snacks[] = {"board/cards/pizza.svg", "board/cards/donut.svg", "board/cards/hotdog.svg",
                            "board/cards/chips.svg", "board/cards/energy.svg"};
    const Engine::Vector2 spots[] = {{-390, 1110}, {-200, 1045}, {0, 1020}, {200, 1045}, {390, 1110}};
    for (int i = 0; i < 5; ++i)
        Icon(Rect(ui, "Snack", spots[i], {180, 180}, {0.5f, 0}), snacks[i]);
    TextLook title;
    title.size = 170;
    title.outline = 10;
    title.shadow = 16;
    Label(Rect(ui, "TitleSnack", {0, 1480}, {1000, 200}, {0.5f, 0}), "SNACK", title)->color =
        Color::Hex("#FFE58A");
    Label(Rect(ui, "TitleBrawl", {0, 1310}, {1000, 200}, {0.5f, 0}), "BRAWL", title);

    // The loading bar: a dark track, a fill that grows, the percentage over it.
    RectTransform* track = Rect(ui, "LoadingTrack", {0, 420}, {BarWidth + 24, 76}, {0.5f, 0});
    Sliced(track, "ui/menu/box_dark.svg", 36);
    RectTransform* fill = Rect(track, "Fill", {-BarWidth / 2, 0}, {BarWidth, 50}, {0.5f, 0.5f});
    fill->SetPivot({0, 0.5f});
    fill->SetAnchoredPosition({-BarWidth / 2, 0});
    Sliced(fill, "ui/bar_fill_player.svg", 24);
    auto* loading = track->gameObject()->AddComponent<Belmaro::LoadingProgressBar>();
    loading->Bar.Reset(fill);
    loading->BarSizeMin = 50;

    auto* bar = track->gameObject()->AddComponent<Belmaro::ProgressBar2>();
    TextLook percent;
    percent.size = 40;
    bar->ProgressBarText.Reset(Label(track, "Percent", {0, 2}, {300, 60}, "0%", percent));
    bar->ProgressBarSuffix = "%";
    bar->ProgressBarMultiplier = 100;
    bar->OnProgressChange.Subscribe(loading, [loading](float p) { loading->SetProgress(p); });
    manager->Bar.Reset(bar);

    TextLook hint;
    hint.size = 40;
    hint.color = Cream;
    Label(Rect(ui, "Hint", {0, 330}, {1000, 60}, {0.5f, 0}), "Drag across three or more equal snacks!", hint);
    TextLook loadingLook;
    loadingLook.size = 46;
    Label(Rect(ui, "Loading", {0, 540}, {600, 70}, {0.5f, 0}), "LOADING...", loadingLook);

    auto* player = canvasObject->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    player->AddClip(FadeOutClip(), Belmaro::IntroManager::FadeOutClipName);
    auto* anim = canvasObject->AddComponent<Keel::AnimationController>();
    anim->ClipPlayer.Reset(player);
    manager->Anim.Reset(anim);

    auto* ignition = Engine::GameObject::Create("Ignition")->AddComponent<Keel::Ignition>();
    ignition->ManagerOverride.Reset(manager);
}

} // namespace

namespace ContentScenes {

void RegisterIntro() {
    Engine::Scenes::Register("Intro", Build);
}

} // namespace ContentScenes
