// The drawing, UI, animation, physics and audio layer on one portrait screen ("--scene
// showcase"): SVG pictures at several sizes, text with outline and shadow, a scroll view, a
// masked sprite, a line through points, particles, a ragdoll of boxes knocked over by an
// impulse, a button, a toggle, the simulated ad, dialogs that open, close and forward with their
// clips, and a synthesised tone through a low-pass sweep. Left alone it plays a short
// demonstration in a loop; the first click hands everything to the player.
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "framework/ui/Button.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Toggle.h"
#include "scenes/ContentScenes.h"
#include "scenes/ShowcaseKit.h"
#include "sdk/AdPanel.h"
#include "sdk/Ads.h"
#include "sdk/Sdk.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"
#include "ui/DialogClips.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using namespace ShowcaseContent;

// ---- The director: the live parts and the demonstration ----

class ShowcaseDirector : public Engine::Component {
public:
    // The card builders fill these references after the component is added; the code here tests
    // each one before using it, so a card left out of the scene only switches its part off.
    Engine::Ref<Keel::UI::Dialog> DialogA, DialogB;
    Engine::Ref<Keel::UI::Button> OpenButton, AdButton, NextButton, CloseButton, BackButton;
    Engine::Ref<Keel::UI::Toggle> ToneToggle;
    Engine::Ref<Engine::ScrollRect> Scroll;
    Engine::Ref<Engine::LineRenderer> Line;
    std::vector<Engine::Ref<Transform>> LineDots;
    Engine::Ref<Transform> Landscape;
    Engine::Ref<Engine::Text> DialogStatus, DialogHint, AdStatus, ToneText;
    Engine::Ref<Engine::Image> ToneBar;
    Engine::Ref<Engine::AudioSource> Tone;
    // World position of the torso's centre for each new ragdoll; BuildRagdollCard sets it to
    // (2.64, -0.6).
    Vector3 RagdollSpawn;
    std::string AdResult; // the last ad's outcome, shown instead of the provider's mode

    // Seconds between fresh ragdolls.
    static constexpr float RagdollPeriod = 5.0f;

    void Start() override {
        // Wiring waits for Start because BuildShowcase adds the director first and the builders
        // set its buttons and toggle afterwards; any earlier, the references would be null and the
        // clicks would go unheard.
        Wire();
        StartTone();
        // The picture is twice as wide as the 4.4-unit window, so sliding its centre between 2.2
        // and -2.2 brings its edges just up to the window's edges and uncovers no gap. A longer
        // travel would show the background.
        if (Landscape)
            Tweening::DOLocalMoveX(Landscape.get(), -2.2f, 2.5f)
                .From(2.2f)
                .SetEase(Tweening::Ease::InOutSine)
                .SetLoops(-1, Tweening::LoopType::Yoyo);
        SpawnRagdoll();
        demo_ = StartCoroutine(Demonstration());
    }

    void Update() override {
        // The first click anywhere ends the demonstration: from then on the player drives.
        if (!handedOver_ && Engine::Input::GetMouseButtonDown(0)) {
            // The flag makes this happen once. Stopping the coroutine leaves a dialog it has
            // opened as it is, for the player to close; the tone sweep, the landscape, the
            // ragdolls and the line run on.
            handedOver_ = true;
            StopCoroutine(demo_);
        }
        ragdollClock_ += Engine::Time::deltaTime;
        if (ragdollClock_ >= RagdollPeriod) SpawnRagdoll();
        AnimateLine();
        UpdateReadouts();
    }

    // Both endless tweens must be killed here, as neither ends by itself: the cutoff sweep is
    // targeted at the director, the slide at the landscape's transform.
    void OnDestroy() override {
        Tweening::Tweens::Kill(this);
        if (Landscape) Tweening::Tweens::Kill(Landscape.get());
        if (Tone) Tone->Stop();
    }

private:
    void Wire() {
        // Skips a missing button and drops the event's bool, which none of these handlers needs.
        // The handlers capture the director, so it is also passed as the subscription's owner.
        auto take = [this](Keel::UI::Button* b, std::function<void()> fn) {
            if (b) b->ClickEvent.Subscribe(this, [fn = std::move(fn)](bool) { fn(); });
        };
        // Opening needs both dialogs inactive. While B is up after a Forward, a press here must
        // not open A a second time beneath it.
        take(OpenButton, [this] {
            if (DialogA && DialogB && !DialogA->gameObject()->activeSelf() &&
                !DialogB->gameObject()->activeSelf())
                DialogA->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
        });
        take(NextButton, [this] {
            if (DialogA && DialogB) DialogA->Forward(DialogB);
        });
        take(CloseButton, [this] {
            if (DialogA) DialogA->Close(0);
        });
        take(BackButton, [this] {
            if (DialogB) DialogB->Close(0);
        });
        take(AdButton, [this] { WatchAd(); });
        if (ToneToggle)
            ToneToggle->ToggleEvent.Subscribe(this, [this](bool on) {
                // Muting instead of stopping keeps the clip playing, so switching the tone back on
                // joins the running sweep without a restart.
                if (Tone) Tone->mute = !on;
            });
    }

    void StartTone() {
        // Looks for the group before adding it, so a director started later in the same run takes
        // up the existing one. The cutoff has to be exposed before the sweep below and
        // UpdateReadouts address it by name.
        Engine::AudioMixerGroup* group = Engine::AudioMixer::FindGroup("Showcase");
        if (!group) group = Engine::AudioMixer::AddGroup("Showcase");
        Engine::AudioMixer::Expose(kCutoffParameter, group, Engine::MixerParam::LowpassHz, kCutoffHigh);
        // A saw chord whose every partial fits a whole number of cycles in the clip, so it loops
        // without a seam; the mixer group's low-pass is what moves.
        Engine::SynthPatch patch;
        patch.name = "showcase_tone";
        // Over the 2-second clip the four pitches make 220, 330, 440 and 660 cycles. With no
        // attack, decay or release and full sustain, the level is the same at both ends, so the
        // loop point brings no dip.
        for (float hz : {110.0f, 165.0f, 220.0f, 330.0f}) {
            Engine::SynthVoice v;
            v.wave = Engine::Waveform::Saw;
            v.startHz = v.endHz = hz;
            v.amplitude = hz < 200 ? 0.22f : 0.12f;
            v.duration = 2.0f;
            v.attack = v.decay = v.release = 0;
            v.sustain = 1;
            patch.voices.push_back(v);
        }
        if (Tone) {
            Tone->clip = Engine::Synth::Render(patch);
            Tone->loop = true;
            Tone->volume = 0.3f;
            Tone->outputAudioMixerGroup = group;
            Tone->Play();
        }
        // The tween's callbacks hold a Ref and test it instead of using a bare this, so a late
        // call after the director is gone does nothing.
        Engine::Ref<ShowcaseDirector> self(this);
        // Runs sweep_ from 0 to 1 in three seconds and back, for ever, on unscaled time. SetTarget
        // is what lets Kill(this) in OnDestroy find it.
        Tweening::To([self] { return self ? self->sweep_ : 0.0f; },
                     [self](float v) {
                         if (!self) return;
                         self->sweep_ = v;
                         // Maps the sweep exponentially, so equal steps in v are equal steps in
                         // pitch. The ratio is 40: v = 0 gives 180 Hz, 0.5 about 1,138 Hz and 1
                         // the full 7,200 Hz; a linear ramp would race through the low end.
                         Engine::AudioMixer::SetFloat(kCutoffParameter,
                                                      kCutoffLow * std::pow(kCutoffHigh / kCutoffLow, v));
                     },
                     1.0f, 3.0f)
            .From(0.0f)
            .SetEase(Tweening::Ease::InOutSine)
            .SetLoops(-1, Tweening::LoopType::Yoyo)
            .SetUpdate(true)
            .SetTarget(this);
    }

    void SpawnRagdoll() {
        ragdollClock_ = 0;
        if (ragdoll_) Engine::Object::Destroy(ragdoll_.get());
        GameObject* r = BuildRagdoll(RagdollSpawn);
        ragdoll_.Reset(r);
        // Activation has to come before the push: the ragdoll is built inactive, and its bodies
        // join the simulation only now.
        r->SetActive(true);
        // Knocked over: thrown up and sideways, turning, alternately to each side.
        const float side = (spawns_++ % 2 == 0) ? 1.0f : -1.0f;
        // Child 0 is the torso, the first entry of kParts. Pushing 0.3 above its centre adds spin
        // as well as speed: the first throw, to the right, gives a turning impulse of 0.3 * 3.5 =
        // 1.05 clockwise, the next one the same the other way.
        if (auto* torso = r->transform()->GetChild(0)->GetComponent<Engine::Rigidbody2D>()) {
            torso->AddForceAtPosition({side * 3.5f, 4.5f}, torso->position() + Vector2{0, 0.3f},
                                      Engine::ForceMode2D::Impulse);
        }
    }

    void AnimateLine() {
        if (!Line) return;
        phase_ += Engine::Time::deltaTime * 2.4f;
        const int n = static_cast<int>(LineDots.size());
        std::vector<Vector3> points;
        for (int i = 0; i < n; ++i) {
            // Spreads the dots evenly from -2 to 2: with nine, i = 0, 4 and 8 land at -2, 0 and 2.
            // The division by n - 1 calls for at least two dots.
            float x = -2.0f + 4.0f * static_cast<float>(i) / static_cast<float>(n - 1);
            // phase_ grows by 2.4 radians a second, so a full wave passes in about 2.6 seconds;
            // adding x * 1.5 makes the crests travel to the left.
            Vector3 p{x, 0.62f * std::sin(phase_ + x * 1.5f), 0};
            points.push_back(p);
            if (LineDots[static_cast<size_t>(i)]) LineDots[static_cast<size_t>(i)]->SetLocalPosition(p);
        }
        Line->SetPositions(points);
    }

    void WatchAd() {
        Engine::Ref<ShowcaseDirector> self(this);
        // The outcome arrives through the callback, which may come after the director is gone,
        // hence the Ref. A false return means no ad was shown, and the text is then set right
        // here.
        bool shown = OrvexSdk::Ads::ShowRewarded("showcase_reward", [self](bool rewarded) {
            if (self)
                self->AdResult = rewarded ? "<color=#7CF29A>Rewarded</color>: watched to the end"
                                          : "<color=#FF8A8A>No reward</color>: closed early";
        });
        if (!shown) AdResult = "<color=#FF8A8A>No ad ready</color>";
    }

    void UpdateReadouts() {
        float hz = kCutoffHigh;
        // Reads the cutoff back from the mixer and not from sweep_, so the text shows what is set
        // there, rounded to whole hertz for Grouped: 1138.4 becomes "1,138".
        Engine::AudioMixer::GetFloat(kCutoffParameter, hz);
        if (ToneText)
            ToneText->text = std::string(Tone && !Tone->mute ? "Tone" : "Tone (muted)") +
                             "  \xC2\xB7  low-pass " + Grouped(static_cast<int>(std::lround(hz))) + " Hz";
        // sweep_ already lies between 0 and 1. The bar therefore moves with pitch, not hertz: half
        // full means about 1,138 Hz, not 3,690.
        if (ToneBar) ToneBar->fillAmount = sweep_;
        if (DialogStatus) {
            std::string names;
            for (Keel::UI::Dialog* d : Keel::UI::Dialog::OpenDialogs())
                names += (names.empty() ? "" : ", ") + d->gameObject()->name();
            DialogStatus->text = "Open dialogs: " + (names.empty() ? std::string("none") : names);
        }
        // The same test that the Open button makes, so the hint to press it shows just when a
        // press would open A.
        if (DialogHint && DialogA && DialogB)
            DialogHint->gameObject()->SetActive(!DialogA->gameObject()->activeSelf() &&
                                                !DialogB->gameObject()->activeSelf());
        if (AdStatus) {
            std::string provider =
                !OrvexSdk::Sdk::IsInitialized()
                    ? std::string("The ad SDK is off")
                    : std::string("Provider: ") + OrvexSdk::AdModeName(OrvexSdk::Ads::Mode());
            AdStatus->text = AdResult.empty() ? provider : AdResult;
        }
    }

    // Open A, hand over to B, come back, close; the list glides down and back up meanwhile.
    Engine::Coroutine Demonstration() {
        // One round lasts 10.8 seconds: A opens at 0.4, hands over to B at 3.2, B closes at 5.7
        // and A at 8.2. The loop has no exit of its own; Update stops it on the first click.
        // Real-time waits keep the pace whatever the time scale.
        while (true) {
            co_await Engine::WaitForSecondsRealtime(0.25f);
            if (Scroll) Scroll->SetVelocity({0, 1500});
            co_await Engine::WaitForSecondsRealtime(0.15f);
            if (DialogA) DialogA->Open(Keel::UI::Dialog::DefaultShowTransitionClipName, nullptr, nullptr);
            co_await Engine::WaitForSecondsRealtime(2.8f);
            if (DialogA && DialogB) DialogA->Forward(DialogB);
            co_await Engine::WaitForSecondsRealtime(2.5f);
            if (DialogB) DialogB->Close(0);
            co_await Engine::WaitForSecondsRealtime(2.5f);
            if (DialogA) DialogA->Close(0);
            co_await Engine::WaitForSecondsRealtime(0.6f);
            if (Scroll) Scroll->SetVelocity({0, -1800});
            co_await Engine::WaitForSecondsRealtime(2.0f);
        }
    }

    Engine::CoroutineHandle demo_;
    bool handedOver_ = false;
    float sweep_ = 0;
    float phase_ = 0;
    float ragdollClock_ = 0;
    // Only its parity matters: the first throw and every second one after it go right, the others
    // left.
    int spawns_ = 0;
    Engine::Ref<GameObject> ragdoll_;
};

// ---- The cards ----

void BuildHeader(Transform* canvas) {
    Engine::Text* title = UiText("Heading", canvas, {0, 960 - 92}, {1000, 140}, 118, kInk);
    title->text = "Showcase";
    auto* shadow = title->gameObject()->AddComponent<Engine::Shadow>();
    shadow->effectColor = Color(0, 0, 0, 0.55f);
    shadow->effectDistance = {0, -12};
    auto* outline = title->gameObject()->AddComponent<Engine::Outline>();
    outline->effectColor = Color::Hex("#7A2E12");
    outline->effectDistance = {5, -5};
    Engine::Text* sub = UiText("Subheading", canvas, {0, 960 - 182}, {1040, 50}, 36, kSoft);
    sub->text =
        "drawing  \xC2\xB7  UI  \xC2\xB7  animation  \xC2\xB7  particles  \xC2\xB7  physics  \xC2\xB7  audio";
    auto* subShadow = sub->gameObject()->AddComponent<Engine::Shadow>();
    subShadow->effectColor = Color(0, 0, 0, 0.6f);
    subShadow->effectDistance = {0, -3};
}

void BuildSvgCard(Transform* canvas) {
    RectTransform* card = UiCard(canvas, "SVG at any size", kLeft, kRow1, kRow1Height);
    // One file, rasterised afresh at each size it is drawn.
    const float sizes[] = {56, 112, 200};
    const float xs[] = {-180, -70, 110};
    // The stars stand on a common line: baseline is -170 + 70 = -100, and lifting each centre by
    // half its size gives -72, -44 and 0.
    const float baseline = -kRow1Height / 2 + 70;
    for (int i = 0; i < 3; ++i) {
        float s = sizes[i];
        RectTransform* r =
            UiRect("Star" + std::to_string(static_cast<int>(s)), card, {xs[i], baseline + s / 2}, {s, s});
        UiImage(r->gameObject(), Engine::Sprite::Load("showcase/star.svg"), Color::white(), false)
            ->raycastTarget = false;
        UiText("Size", card, {xs[i], baseline - 30}, {200, 40}, 30, kSoft)->text =
            std::to_string(static_cast<int>(s)) + " px";
    }
}

void BuildScrollCard(Transform* canvas, ShowcaseDirector* director) {
    RectTransform* card = UiCard(canvas, "Scroll view", kRight, kRow1, kRow1Height);
    // The viewport is 436 by 230 while the rows take 18 * 64 = 1152, so the list can travel 922
    // pixels.
    const Vector2 viewSize{kCardWidth - 80, kRow1Height - 110};
    RectTransform* view = UiRect("Viewport", card, {-12, -30}, viewSize);
    UiImage(view->gameObject(), nullptr, Color(0, 0, 0, 0.22f), false); // catches the finger between rows
    view->gameObject()->AddComponent<Engine::RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<Engine::ScrollRect>();

    GameObject* contentGo = GameObject::CreateWith<RectTransform>("Content", view);
    auto* content = static_cast<RectTransform*>(contentGo->transform());
    const char* snacks[] = {"Pizza", "Chips", "Donut", "Hot dog", "Energy"};
    const int rows = 18;
    const float rowHeight = 64;
    // Anchored along the viewport's top edge with the pivot at the top, the content takes the
    // viewport's width and grows downwards; the row offsets below are negative for the same
    // reason.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, rows * rowHeight});
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < rows; ++i) {
        // A row is 8 pixels shorter than its 64-pixel step and the first starts 4 down, which
        // leaves an 8-pixel gap between rows. The width of -12 is relative to the stretched
        // anchors, 6 pixels in on each side.
        RectTransform* row =
            UiRect("Row" + std::to_string(i + 1), content, {0, -rowHeight * i - 4}, {-12, rowHeight - 8});
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        UiImage(row->gameObject(), nullptr, i % 2 ? Color(1, 1, 1, 0.06f) : Color(1, 1, 1, 0.12f), false);
        std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        Engine::Text* label = UiText("Label", row, {0, 0}, {0, 0}, 32, kInk, Engine::TextAnchor::MiddleLeft);
        label->text = "<color=#FFC94A>" + number + "</color>   " + snacks[i % 5];
        label->rectTransform()->SetAnchors({0, 0}, {1, 1});
        label->rectTransform()->SetSizeDelta({-40, 0});
    }
    scroll->content.Reset(content);

    RectTransform* track = UiRect("Scrollbar", card, {viewSize.x / 2 + 6, -30}, {14, viewSize.y});
    UiImage(track->gameObject(), nullptr, Color(1, 1, 1, 0.10f), false);
    auto* bar = track->gameObject()->AddComponent<Engine::Scrollbar>();
    // Zero size because the scrollbar sets the handle's extent through its anchors; any size here
    // would be added on top.
    RectTransform* handle = UiRect("Handle", track, {0, 0}, {0, 0});
    UiImage(handle->gameObject(), nullptr, kGold.WithAlpha(0.85f), false);
    bar->handleRect.Reset(handle);
    scroll->SetVerticalScrollbar(bar);
    director->Scroll.Reset(scroll);
}

void BuildMaskCard(ShowcaseDirector* director) {
    WorldCard("Masked sprite", kLeft, kRow2, kRow2Height);
    // A picture twice as wide as its window slides behind the mask; only the window shows it.
    GameObject* window = GameObject::Create("Window");
    window->transform()->SetPosition(WorldAt(kLeft, kRow2 + 22));
    GameObject* maskGo = GameObject::Create("Mask", window->transform());
    // The mask is an object of its own because its size is a scale, which the picture and the
    // frame would inherit as its children.
    maskGo->transform()->SetLocalScale({4.4f, 1.96f, 1});
    maskGo->AddComponent<Engine::SpriteMask>();
    Engine::SpriteRenderer* picture = WorldSprite("Landscape", window->transform(), "showcase/landscape.svg",
                                                  WorldAt(kLeft, kRow2 + 22), 1);
    picture->maskInteraction = Engine::SpriteMaskInteraction::VisibleInsideMask;
    director->Landscape.Reset(picture->transform());
    auto* frame = GameObject::Create("Frame", window->transform())->AddComponent<Engine::SpriteRenderer>();
    frame->sprite = Engine::Sprite::Create("showcase/frame.svg", {0.5f, 0.5f}, 100, {30, 30, 30, 30});
    frame->drawMode = Engine::SpriteDrawMode::Sliced;
    frame->size = {4.56f, 2.12f};
    frame->color = kGold;
    frame->sortingOrder = 3;
}

void BuildLineCard(ShowcaseDirector* director) {
    WorldCard("Line through points", kRight, kRow2, kRow2Height);
    GameObject* go = GameObject::Create("Line");
    go->transform()->SetPosition(WorldAt(kRight, kRow2 + 22));
    auto* line = go->AddComponent<Engine::LineRenderer>();
    line->useWorldSpace = false;
    line->startWidth = line->endWidth = 0.14f;
    line->startColor = Color::Hex("#4FD1FF");
    line->endColor = Color::Hex("#FF6FB5");
    line->numCornerVertices = 4;
    line->numCapVertices = 6;
    line->sortingOrder = 2;
    director->Line.Reset(line);
    // Each dot is one point of the line, in order from left to right. The position given here is
    // only a start; AnimateLine moves the dots from the first update.
    for (int i = 0; i < 9; ++i) {
        auto* dot = WorldSprite("Point" + std::to_string(i), go->transform(), "showcase/knob.svg",
                                WorldAt(kRight, kRow2), 3);
        dot->transform()->SetLocalScale({0.24f, 0.24f, 1});
        director->LineDots.emplace_back(dot->transform());
    }
}

void BuildParticleCard() {
    WorldCard("Particles", kLeft, kRow3, kRow3Height);
    GameObject* go = GameObject::Create("Fountain");
    go->transform()->SetPosition(WorldAt(kLeft, kRow3 + kRow3Height / 2 - 36));
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->loop = true;
    ps->duration = 2;
    ps->rateOverTime = 60;
    ps->bursts = {{0, 24}};
    ps->shape = Engine::ParticleShape::Cone;
    ps->shapeAngle = 22;
    ps->shapeRadius = 0.12f;
    ps->startSpeed = {3.4f, 4.8f};
    ps->startLifetime = {0.9f, 1.35f};
    ps->startSize = {0.2f, 0.46f};
    ps->startRotation = {0, 360};
    ps->angularVelocity = {-200, 200};
    ps->gravityModifier = 0.6f;
    ps->startColor = Color::Hex("#FFD54A");
    ps->startColorB = Color::Hex("#FF6FB5");
    ps->randomBetweenTwoColors = true;
    ps->sizeOverLifetime = Engine::AnimationCurve::Linear({{0, 1}, {1, 0.35f}});
    ps->sprite = "showcase/spark.svg";
    ps->additive = true;
    ps->sortingOrder = 5;
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 11; // the same fountain every run
    // Well above what can be alive: 60 a second for at most 1.35 seconds is 81, and one burst of
    // 24 per two-second loop makes about 105.
    ps->maxParticles = 400;
}

void BuildRagdollCard(ShowcaseDirector* director) {
    WorldCard("Ragdoll", kRight, kRow3, kRow3Height);
    const float floorY = kRow3 + kRow3Height / 2 - 34;
    // floorY, 1201, is the surface the ragdoll lands on: the box is 0.2 units or 20 pixels thick,
    // so its centre sits 10 lower.
    StaticBox("Floor", WorldAt(kRight, floorY + 10), {4.7f, 0.2f}, true);
    // The unseen walls are 500 pixels tall against the card's 350 and reach 75 above it, to hold a
    // ragdoll that is thrown up and sideways.
    StaticBox("WallL", WorldAt(kRight - kCardWidth / 2 + 14, kRow3), {0.2f, 5}, false);
    StaticBox("WallR", WorldAt(kRight + kCardWidth / 2 - 14, kRow3), {0.2f, 5}, false);
    director->RagdollSpawn = WorldAt(kRight, kRow3 - 40);
}

void BuildWidgetCard(Transform* canvas, ShowcaseDirector* director) {
    RectTransform* card = UiCard(canvas, "Widgets", kLeft, kRow4, kRow4Height);
    director->OpenButton.Reset(
        UiButton("OpenDialog", card, {0, 170}, {400, 110}, "Open dialog", Color::Hex("#FF8A3D")));

    // The toggle: a knob sliding between two marks over a track that changes colour.
    UiText("ToneLabel", card, {-96, 30}, {220, 60}, 40, kInk, Engine::TextAnchor::MiddleLeft)->text = "Tone";
    RectTransform* track = UiRect("ToneToggle", card, {110, 30}, {170, 84});
    auto* trackImage = UiImage(track->gameObject(), PillSprite(), Color::white(), true);
    RectTransform* knob = UiRect("Knob", track, {0, 2}, {70, 70});
    // The press must land on the track, which carries the toggle, so the knob lets it through.
    UiImage(knob->gameObject(), Engine::Sprite::Load("showcase/knob.svg"), Color::white(), false)
        ->raycastTarget = false;
    // Empty marks for the knob's two rest places. At 42 either way the 70-pixel knob reaches 77,
    // inside the track's half width of 85.
    RectTransform* on = UiRect("PosOn", track, {42, 2}, {0, 0});
    RectTransform* off = UiRect("PosOff", track, {-42, 2}, {0, 0});
    auto* toggle = track->gameObject()->AddComponent<Keel::UI::Toggle>();
    toggle->On = true;
    toggle->ColorOn = Color::Hex("#4CD07D");
    toggle->ColorOff = Color::Hex("#6B5E86");
    toggle->Handle.Reset(knob);
    toggle->PosOn.Reset(on);
    toggle->PosOff.Reset(off);
    toggle->BackgroundImage.Reset(trackImage);
    director->ToneToggle.Reset(toggle);

    director->AdButton.Reset(
        UiButton("WatchAd", card, {0, -105}, {400, 100}, "Watch ad", Color::Hex("#4FA3FF"), 40));
    Engine::Text* ad = UiText("AdStatus", card, {0, -178}, {470, 44}, 28, kSoft);
    director->AdStatus.Reset(ad);

    director->ToneText.Reset(UiText("ToneReadout", card, {0, -236}, {470, 44}, 30, kInk));
    RectTransform* barTrack = UiRect("Cutoff", card, {0, -276}, {420, 16});
    UiImage(barTrack->gameObject(), nullptr, Color(1, 1, 1, 0.14f), false);
    RectTransform* fill = UiRect("Fill", barTrack, {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {1, 1});
    auto* fillImage = UiImage(fill->gameObject(), nullptr, Color::Hex("#4FD1FF"), false);
    // UpdateReadouts drives this bar through fillAmount, which has an effect only on a Filled
    // image.
    fillImage->type = Engine::Image::Type::Filled;
    director->ToneBar.Reset(fillImage);
}

Keel::UI::Dialog* BuildDialog(Transform* stage, const std::string& name, const std::string& title,
                              const std::string& body) {
    // Spans 218 to -262 in the card, so the card's title above and the status line below, whose
    // box starts at -269, stay readable while a dialog is up.
    RectTransform* r = UiRect(name, stage, {0, -22}, {456, 480});
    GameObject* go = r->gameObject();
    go->SetActive(false); // dialogs start hidden
    UiImage(go, Engine::Sprite::Create("showcase/dialog.svg", {0.5f, 0.5f}, 100, {52, 52, 52, 52}),
            Color::white(), true);
    auto* player = go->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    UIContent::AddDialogClips(player);
    auto* dialog = go->AddComponent<Keel::UI::Dialog>();
    dialog->Animations.Reset(player);
    Engine::Text* heading = UiText("Title", r, {0, 170}, {400, 80}, 58, kInk);
    heading->text = title;
    auto* outline = heading->gameObject()->AddComponent<Engine::Outline>();
    outline->effectColor = Color::Hex("#2A1640");
    outline->effectDistance = {3, -3};
    Engine::Text* text = UiText("Body", r, {0, 20}, {420, 180}, 32, kSoft, Engine::TextAnchor::UpperCenter);
    text->text = body;
    RectTransform* star = UiRect("Star", r, {0, -72}, {84, 84});
    UiImage(star->gameObject(), Engine::Sprite::Load("showcase/star.svg"), Color::white(), false)
        ->raycastTarget = false;
    return dialog;
}

void BuildDialogCard(Transform* canvas, ShowcaseDirector* director) {
    RectTransform* card = UiCard(canvas, "Dialogs", kRight, kRow4, kRow4Height);
    Engine::Text* hint = UiText("Hint", card, {0, 0}, {440, 120}, 32, kSoft);
    hint->text = "All closed.\nPress <color=#FF8A3D>Open dialog</color>.";
    director->DialogHint.Reset(hint);
    director->DialogStatus.Reset(UiText("Status", card, {0, -kRow4Height / 2 + 36}, {470, 40}, 28, kSoft));

    // Built after the hint and the status text, so the dialogs draw over them as later siblings.
    // The names "A" and "B" are what the status line lists.
    Keel::UI::Dialog* a =
        BuildDialog(card, "A", "Dialog A", "Popped in by \"Show\":\nscale 0.8, 1.05, 1\nwhile it fades in.");
    Keel::UI::Dialog* b =
        BuildDialog(card, "B", "Dialog B", "Forwarded from A.\n\"Back\" closes B\nand A comes back.");
    director->DialogA.Reset(a);
    director->DialogB.Reset(b);
    // The buttons are children of their dialog, so they appear, scale and disappear with it.
    director->NextButton.Reset(
        UiButton("Next", a->transform(), {-100, -170}, {180, 90}, "Next", Color::Hex("#FF8A3D"), 36));
    director->CloseButton.Reset(
        UiButton("Close", a->transform(), {100, -170}, {180, 90}, "Close", Color::Hex("#8C7AB8"), 36));
    director->BackButton.Reset(
        UiButton("Back", b->transform(), {0, -170}, {220, 90}, "Back", Color::Hex("#4FA3FF"), 36));
}

void BuildShowcase(Engine::Scene&) {
    GameObject* cameraGo = GameObject::Create("Camera");
    cameraGo->SetTag("MainCamera");
    cameraGo->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraGo->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    // Half the view's height in world units: 9.6 up and down makes 19.2, which is 1920 pixels at
    // 100 per unit, so world cards and canvas cards line up.
    camera->orthographicSize = 960 / kPixelsPerUnit;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Hex("#1E1433");
    cameraGo->AddComponent<Engine::AudioListener>();
    auto* backdrop = WorldSprite("Backdrop", nullptr, "showcase/backdrop.svg", {0, 0, 5}, -100);
    backdrop->transform()->SetLocalScale({10, 10, 1}); // 108 x 192 pixels at 100 per unit, ten times over

    GameObject* root = GameObject::Create("Showcase");
    auto* director = root->AddComponent<ShowcaseDirector>();
    director->Tone.Reset(root->AddComponent<Engine::AudioSource>());

    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<Engine::Canvas>();
    canvas->SetMatchWidthOrHeight(1); // by height, as the camera frames the world
    Transform* ui = canvasGo->transform();

    BuildHeader(ui);
    BuildSvgCard(ui);
    BuildScrollCard(ui, director);
    BuildMaskCard(director);
    BuildLineCard(director);
    BuildParticleCard();
    BuildRagdollCard(director);
    BuildWidgetCard(ui, director);
    BuildDialogCard(ui, director);
    OrvexSdk::AdPanel::Ensure();
}

} // namespace

namespace ContentScenes {

// Only records the builder under its name; BuildShowcase runs when the scene of that name is
// loaded.
void RegisterShowcase() {
    Engine::Scenes::Register("showcase", BuildShowcase);
}

} // namespace ContentScenes
