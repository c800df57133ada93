// The environments as the fight camera films them: no hole anywhere in the picture, before,
// during and after pans, on every kind of stage.
#include "ArenaFixture.h"

#include "arena/CameraPresets.h"
#include "arena/EnvironmentBuilder.h"
#include "engine/Camera.h"
#include "engine/RenderPipeline.h"
#include "engine/Screenshot.h"
#include "engine/SoftwareRasterizer.h"
#include "engine/Sprite.h"
#include "engine/SvgCache.h"

#include <cstdlib>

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

    // Magenta pixels of the frame.
    int Holes(const std::string& label) {
        Engine::Framebuffer frame;
        Engine::RenderPipeline::Render(frame);
        if (const char* dump = std::getenv("SB_RENDER_DUMP"))
            Engine::Screenshot::WritePng(frame, std::string(dump) + "/arena-" + label + ".png");
        int holes = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const uint32_t p = frame.Pixel(x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (r > 240 && g < 20 && b > 240) ++holes;
            }
        return holes;
    }

    Engine::Camera* camera = nullptr;
};

TEST_F(ArenaRenderTest, EveryEnvironmentFillsTheFightViewThroughItsPans) {
    for (int e = 0; e < static_cast<int>(arena->environments.size()); ++e) {
        for (EnvironmentType type : {EnvironmentType::Start, EnvironmentType::End}) {
            arena->SetEnvironment(e, type);
            Engine::Loop::StepFrames(1);
            const std::string name = Env(e).EnvironmentName + "-" +
                                     std::string(EnvironmentTypeNames[static_cast<size_t>(type)]);
            EXPECT_EQ(Holes(name + "-0"), 0) << name << " before the first pan";
            for (int pan = 1; pan <= 3; ++pan) {
                arena->Pan(nullptr, nullptr);
                Seconds(arena->PanningDuration * 0.37f);
                EXPECT_EQ(Holes(name + "-" + std::to_string(pan) + "-moving"), 0) << name << " during pan " << pan;
                Seconds(arena->PanningDuration);
                EXPECT_EQ(Holes(name + "-" + std::to_string(pan)), 0) << name << " after pan " << pan;
            }
        }
    }
}

} // namespace

} // namespace ArenaTesting
