#pragma once
// PNG files of frames: the headless --screenshot output, and reading one back (tests, tools).
#include "engine/render/SoftwareRasterizer.h"

#include <filesystem>

namespace Engine {

class Screenshot {
public:
    // Writes beside the target and then replaces it, so a crash never leaves half a file.
    static bool WritePng(const Framebuffer& frame, const std::filesystem::path& file);
    static bool ReadPng(const std::filesystem::path& file, Framebuffer& out);
};

} // namespace Engine
