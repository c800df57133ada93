/*
 * A sprite is backed either by an art file, drawn at the size asked for, or by one fixed texture
 * that is returned whatever the size. Load shares one centred sprite per path, while Create makes
 * a new one each time. The cache is a plain static map without locking.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/render/SvgCache.h"

#include <cmath>
#include <unordered_map>

namespace Engine {

namespace {
std::unordered_map<std::string, SpritePtr>& Loaded() {
    static std::unordered_map<std::string, SpritePtr> m;
    return m;
}

} // namespace

SpritePtr Sprite::Load(std::string_view artPath) {
    std::string key(artPath);
    if (auto it = Loaded().find(key); it != Loaded().end()) return it->second;
    SpritePtr s = Create(artPath, {0.5f, 0.5f});
    // Failures are not stored, so a missing picture is looked up again on the next call.
    if (s) Loaded()[key] = s;
    return s;
}

SpritePtr Sprite::Create(std::string_view artPath, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    auto path = Resources::ContentPath("art/" + std::string(artPath));
    if (!path) return nullptr;
    auto size = SvgCache::NativeSize(*path);
    if (!size) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name_ = std::filesystem::path(artPath).stem().string();
    s->file_ = *path;
    s->size_ = *size;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border = border;
    return s;
}

SpritePtr Sprite::FromTexture(TexturePtr texture, std::string name, Vector2 pivot, float pixelsPerUnit,
                              Vector4 border) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name_ = std::move(name);
    s->fixed_ = std::move(texture);
    s->size_ = {static_cast<float>(s->fixed_->width()), static_cast<float>(s->fixed_->height())};
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border = border;
    return s;
}

SpritePtr Sprite::White() {
    // 4 texels at 4 per unit make a square of one unit.
    static SpritePtr white = FromTexture(Texture::Solid(4, 4, 0xFFFFFFFFu), "White", {0.5f, 0.5f}, 4.0f);
    return white;
}

void Sprite::ClearCache() {
    Loaded().clear();
}

Rect Sprite::bounds() const {
    // A 200 by 100 picture at 100 pixels per unit with a centred pivot gives x -1, y -0.5, width
    // 2, height 1.
    float w = size_.x / pixelsPerUnit, h = size_.y / pixelsPerUnit;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

TexturePtr Sprite::TextureFor(float width, float height, bool exact) const {
    if (fixed_) return fixed_;
    int w = std::max(1, static_cast<int>(std::lround(width)));
    int h = std::max(1, static_cast<int>(std::lround(height)));
    // No picture gets more texels than the frame has pixels: a backdrop scaled up to cover, or
    // the near end of a road seen in perspective, is magnified when drawn instead.
    const double area = static_cast<double>(w) * h, most = SvgCache::maxTexels();
    if (area > most) {
        // The root shrinks both sides alike and keeps the proportions: with a limit of 1,000,000,
        // a 2000 by 2000 request gives k = 0.5 and 1000 by 1000.
        const double k = std::sqrt(most / area);
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
    return SvgCache::Level(file_, w, h, exact);
}

} // namespace Engine
