/*
 * Turns a sprite name into a file path under the art folder, and that path into a sprite. Load
 * asks Resolve for the path, Resolve asks Find and remembers the answer, and Find probes the disk.
 * When a template sprite is given, Load and Shaped both end in ShapedPath, which keeps a store of
 * shared copies. Both stores are function statics that are not emptied, so their contents last for
 * the process.
 */
#include "board/BoardArt.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace Belmaro {

namespace {

bool ArtExists(const std::string& relative) {
    auto path = Engine::Resources::ContentPath("art/" + relative);
    std::error_code ec;
    // The error_code overload makes a failed disk query read as false instead of throwing.
    return path && std::filesystem::is_regular_file(*path, ec);
}

} // namespace

std::string BoardArt::Find(std::string_view spriteName) {
    if (spriteName.empty()) return {};
    const std::string name(spriteName);
    const bool hasExtension = std::filesystem::path(name).has_extension();
    // First hit wins: "cards/pizza" tries cards/pizza.svg, cards/pizza.png, then the same two
    // under board/. The bare name counts only when it brings its own extension.
    for (const std::string& candidate : {name, name + ".svg", name + ".png", "board/" + name,
                                         "board/" + name + ".svg", "board/" + name + ".png"}) {
        if ((hasExtension || candidate.ends_with(".svg") || candidate.ends_with(".png")) &&
            ArtExists(candidate))
            return candidate;
    }
    return {};
}

std::string BoardArt::Resolve(std::string_view spriteName) {
    static std::map<std::string, std::string, std::less<>> cache;
    if (spriteName.empty()) return {};
    if (auto it = cache.find(spriteName); it != cache.end()) return it->second;
    std::string found = Find(spriteName);
    if (found.empty())
        Engine::Debug::LogWarning("No board art for the sprite name <b>" + std::string(spriteName) + "</b>");
    // Misses are stored too, as empty strings, which keeps the warning to one per name; art added
    // later under that name goes unseen until a restart.
    cache.emplace(std::string(spriteName), found);
    return found;
}

namespace {

Engine::SpritePtr ShapedPath(const std::string& path, const Engine::SpritePtr& like) {
    // Shaped copies are shared, so a board of blocking tiles makes one sprite, not one per tile.
    using Key = std::tuple<std::string, float, float, float, float, float, float, float>;
    static std::map<Key, Engine::SpritePtr> shaped;
    const Key key{path,           like->pivot.x,  like->pivot.y,  like->pixelsPerUnit,
                  like->border.x, like->border.y, like->border.z, like->border.w};
    if (auto it = shaped.find(key); it != shaped.end()) return it->second;
    Engine::SpritePtr sprite = Engine::Sprite::Create(path, like->pivot, like->pixelsPerUnit, like->border);
    // A failed creation is not stored, so the next request tries again.
    if (sprite) shaped.emplace(key, sprite);
    return sprite;
}

} // namespace

Engine::SpritePtr BoardArt::Load(std::string_view spriteName, const Engine::SpritePtr& like) {
    const std::string path = Resolve(spriteName);
    if (path.empty()) return nullptr;
    if (!like) return Engine::Sprite::Load(path);
    return ShapedPath(path, like);
}

Engine::SpritePtr BoardArt::Shaped(const Engine::SpritePtr& sprite, const Engine::SpritePtr& like) {
    if (!sprite || !like || sprite == like) return sprite;
    if (sprite->pivot == like->pivot && sprite->pixelsPerUnit == like->pixelsPerUnit &&
        sprite->border == like->border)
        return sprite;
    const std::filesystem::path art = Engine::Resources::ContentRoot() / "art";
    const std::string relative = sprite->file().lexically_relative(art).generic_string();
    // An empty or ".." result means the picture lies outside the art folder, and ShapedPath takes
    // art-relative paths.
    if (relative.empty() || relative.starts_with("..")) return sprite;
    Engine::SpritePtr shaped = ShapedPath(relative, like);
    return shaped ? shaped : sprite;
}

} // namespace Belmaro
