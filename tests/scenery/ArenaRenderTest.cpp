// The environments as the fight camera films them, before, during and after pans, on every kind
// of stage: the backdrop fills the picture above the board, and without it the street still
// leaves no gap in the band above the board where the fighters stand.
#include "ArenaFixture.h"

#include "arena/CameraPresets.h"
#include "arena/EnvironmentBuilder.h"
#include "engine/frame/RenderPipeline.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgCache.h"

#include <cstdlib>
#include <utility>

namespace ArenaTesting {

namespace {

struct ArenaRenderTest : ArenaTest {
    void SetUp() override {
        ArenaTest::SetUp();
        GameDatabase::Release();
        Engine::Screen::SetResolution(216, 384);
        Belmaro::CameraStates* rig = ArenaContent::BuildCameraRig();
        camera = rig->CameraStateCamera.get();
        camera->backgroundColor = Engine::Color(1, 0, 1, 1); // a hole shows magenta
        rig->gameObject()->SetActive(true);
        arena = ArenaContent::BuildArena(camera->transform());
        arena->gameObject()->SetActive(true);
    }
    void TearDown() override {
        GameDatabase::Release();
        ArenaTest::TearDown();
    }

    // Magenta pixels of the frame between the heights `from` and `to` (parts of the screen from
    // the bottom).
    int Holes(const std::string& label, float from = 0, float to = 1) {
        Engine::Framebuffer frame;
        Engine::RenderPipeline::Render(frame);
        if (const char* dump = std::getenv("SB_RENDER_DUMP"))
            Engine::Screenshot::WritePng(frame, std::string(dump) + "/arena-" + label + ".png");
        int holes = 0;
        const int top = static_cast<int>((1 - to) * static_cast<float>(frame.height()));
        const int bottom = static_cast<int>((1 - from) * static_cast<float>(frame.height()));
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const uint32_t p = frame.Pixel(x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (r > 240 && g < 20 && b > 240) ++holes;
            }
        return holes;
    }

    // The holes of the picture above the board (which covers the screen's lower 42 %), and those
    // of the street band with the backdrops hidden.
    std::pair<int, int> Look(const std::string& label) {
        const int whole = Holes(label, 0.42f, 1.0f);
        for (EnvironmentItems& env : arena->environments)
            env.environment->transform()->Find("Backdrop")->gameObject()->SetActive(false);
        const int street = Holes(label + "-street", 0.42f, 0.6f);
        for (EnvironmentItems& env : arena->environments)
            env.environment->transform()->Find("Backdrop")->gameObject()->SetActive(true);
        return {whole, street};
    }

    Engine::Camera* camera = nullptr;
};

TEST_F(ArenaRenderTest, EveryEnvironmentFillsTheFightViewThroughItsPans) {
    for (int e = 0; e < static_cast<int>(arena->environments.size()); ++e) {
        for (EnvironmentType type : {EnvironmentType::Start, EnvironmentType::End}) {
            arena->SetEnvironment(e, type);
            Engine::Loop::StepFrames(1);
            const std::string name =
                Env(e).EnvironmentName + "-" + std::string(EnvironmentTypeNames[static_cast<size_t>(type)]);
            EXPECT_EQ(Look(name + "-0"), std::make_pair(0, 0)) << name << " before the first pan";
            for (int pan = 1; pan <= 3; ++pan) {
                arena->Pan(nullptr, nullptr);
                Seconds(arena->PanningDuration * 0.37f);
                EXPECT_EQ(Look(name + "-" + std::to_string(pan) + "-moving"), std::make_pair(0, 0))
                    << name << " during pan " << pan;
                Seconds(arena->PanningDuration);
                EXPECT_EQ(Look(name + "-" + std::to_string(pan)), std::make_pair(0, 0))
                    << name << " after pan " << pan;
            }
        }
    }
}

} // namespace

} // namespace ArenaTesting
