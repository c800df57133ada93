/*
 * Saves a software-drawn frame as a PNG and loads one back, with SDL_image doing the coding.
 * WritePng goes through a temporary file that is renamed over the target only after a complete
 * save; ReadPng turns whatever pixel format it loads into the framebuffer's ARGB words.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Debug.h"
#include "engine/core/RegularFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace Engine {

bool Screenshot::WritePng(const Framebuffer& frame, const std::filesystem::path& file) {
    if (frame.width() <= 0 || frame.height() <= 0) {
        Debug::LogError("Screenshot skipped: no frame was drawn");
        return false;
    }
    // The surface borrows the frame's pixels without copying them, so the frame must outlive it.
    // Saving only reads them, which is why the const can be cast away.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.data()), frame.width(), frame.height(),
                                           32, frame.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Debug::LogError(std::string("Screenshot failed: ") + SDL_GetError());
        return false;
    }
    // Only a new name or a regular file is replaced: never a device node, FIFO or folder.
    if (RegularFile::Kind(file) == RegularFile::Status::NotRegular) {
        SDL_FreeSurface(s);
        Debug::LogError("Screenshot not written: " + file.string() + " is not a regular file (a " +
                        RegularFile::KindName(file) + ")");
        return false;
    }
    // "shot.png" becomes "shot.png.part" in the same folder, so the rename stays within one file
    // system.
    std::filesystem::path tmp = file;
    tmp += ".part";
    // Made afresh, so nothing a killed run left there (a FIFO, a link) is written through.
    std::error_code removed;
    std::filesystem::remove(tmp, removed);
    bool ok = IMG_SavePNG(s, tmp.string().c_str()) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        Debug::LogError("Screenshot could not be written: " + file.string());
        return false;
    }
    return true;
}

bool Screenshot::ReadPng(const std::filesystem::path& file, Framebuffer& out) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;
    out.Resize(argb->w, argb->h);
    SDL_LockSurface(argb);
    // Copied row by row because SDL may pad its rows (pitch), while the framebuffer's are packed:
    // a width of 3 is 12 bytes.
    for (int y = 0; y < argb->h; ++y)
        SDL_memcpy(out.data() + static_cast<size_t>(y) * argb->w,
                   static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                   static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

} // namespace Engine
