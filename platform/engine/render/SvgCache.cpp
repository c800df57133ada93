// Pictures made from SVG files at the sizes they are drawn, kept within a budget.
//
// Sections:
//   Sources, entries and jobs      what a file, a kept raster and a raster to make are
//   Rasterising                    reading a file and making one raster (any thread)
//   Workers                        the threads that make rasters while frames go on
//   The cache                      keys by size class, eviction, taking in finished jobs
//   Sizes                          the SVG header's size, size classes
//   Get and Level                  what a draw asks for, and what stands in meanwhile
//   Frames                         gathering a frame's pictures, prefetching, the budget
#include "engine/render/SvgCache.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/WorkerThreads.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef SB_NO_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace Engine {

namespace {

// ---- Sources, entries and jobs ----

// A file as the cache knows it. Vector files are read again for each raster (a few KB, far
// cheaper than the raster), so no file stays in memory.
struct Source {
    bool ok = false;
    bool vector = false;
    std::string path;
    uint32_t content = 0; // files with equal bytes share one number, and so their rasters
    TexturePtr bitmap;    // raster pictures, at their own size
    Vector2 size;
};

struct Entry {
    uint64_t key;
    TexturePtr texture;
};

// One raster to make, on a worker or at once.
struct Job {
    std::string path;
    Vector2 native;
    int width = 0, height = 0;
    uint64_t due = 0; // the frame that draws it
    bool prefetch = false;
    TexturePtr result;
    std::atomic<bool> done = false;
};

// ---- Rasterising ----

TexturePtr FromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    // Rasterised SVGs come in that format already: no second copy of a big picture.
    SDL_Surface* rgba = s;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
    }
    if (!rgba) return nullptr;
    SDL_LockSurface(rgba);
    auto t = Texture::FromRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > Resources::MaxFileSize) return false;
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(size)));
}

std::string Stretched(const std::string& svg, Vector2 native, int width, int height) {
    const std::string& text = svg;
    size_t open = text.find("<svg");
    if (open == std::string::npos) return text;
    size_t close = text.find('>', open);
    if (close == std::string::npos) return text;
    std::string tag = text.substr(open, close - open);
    static const std::regex drop(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
    tag = std::regex_replace(tag, drop, "");
    if (tag.find("viewBox") == std::string::npos)
        tag += " viewBox=\"0 0 " + std::to_string(native.x) + " " + std::to_string(native.y) + "\"";
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    return text.substr(0, open) + tag + text.substr(close);
}

// Thread-safe: reads the file and rasterises it; null when either fails.
TexturePtr Rasterise(const std::string& path, Vector2 native, int width, int height) {
    std::string bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float own = native.x / native.y;
    // A stretched draw is rasterised sharp at its own shape rather than scaled afterwards.
    if (std::fabs(aspect / own - 1.0f) > 0.01f) bytes = Stretched(bytes, native, width, height);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TexturePtr t = FromSurface(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    return t;
}

void Run(Job& job) {
    job.result = Rasterise(job.path, job.native, job.width, job.height);
}

// ---- Workers ----

// Workers that make rasters while frames go on. Without threads (SB_NO_THREADS) a job runs
// when it is due: the frames show the same pixels either way.
class Workers {
public:
    ~Workers() { Stop(); }

    void Submit(const std::shared_ptr<Job>& job) {
#ifndef SB_NO_THREADS
        Start();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
#else
        (void)job;
#endif
    }

    // Until the job is done; runs it here when no worker has taken it yet.
    void Finish(const std::shared_ptr<Job>& job) {
#ifndef SB_NO_THREADS
        std::unique_lock lock(mutex_);
        auto it = std::find(queue_.begin(), queue_.end(), job);
        if (it != queue_.end()) {
            queue_.erase(it);
            lock.unlock();
            Run(*job);
            lock.lock();
            job->done = true;
            return;
        }
        done_.wait(lock, [&] { return job->done.load(); });
#else
        if (!job->done) {
            Run(*job);
            job->done = true;
        }
#endif
    }

    void Stop() {
#ifndef SB_NO_THREADS
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            t.join();
        threads_.clear();
        queue_.clear();
        stopping_ = false;
#endif
    }

private:
#ifndef SB_NO_THREADS
    void Start() {
        if (!threads_.empty()) return;
        // The main thread keeps a core; a phone has four to eight.
        const unsigned cores = static_cast<unsigned>(WorkerThreads::UsableCores());
        const unsigned n = std::clamp(cores - 1, 1u, 3u);
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] { Loop(); });
    }

    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::shared_ptr<Job> job = queue_.front();
            queue_.pop_front();
            lock.unlock();
            Run(*job);
            lock.lock();
            job->done = true;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
#endif
};

// ---- The cache ----

struct Cache {
    std::unordered_map<std::string, Source> sources;
    std::unordered_multimap<size_t, uint32_t> contents; // hash of the bytes -> content number
    std::vector<std::string> contentPaths;              // content number -> its first file
    std::list<Entry> lru;                               // most recent first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> index;
    std::unordered_map<uint64_t, std::shared_ptr<Job>> pending;
    std::unordered_map<uint32_t, std::vector<uint64_t>> levels; // content -> its classes made
    std::vector<TexturePtr> held, heldBefore;                   // drawn by this frame, by the last
    Workers workers;
    size_t bytes = 0;
    size_t budget = 192u << 20;
    bool budgetSet = false;
    double budgetPixels = 0;
    double maxTexels = 2304.0 * 2304.0;
    size_t rasters = 0;
    size_t frameBytes = 0;
    size_t blocking = 0;
    int delay = 0;
    bool gathering = false;
    bool gatherLooks = false;
    bool prefetching = false;
    std::vector<uint64_t> gathered;
    std::vector<std::pair<uint64_t, TexturePtr>> prefetched; // held until the frame given
    uint64_t frame = 0;
};

Cache& C() {
    static Cache c;
    return c;
}

bool LooksLikeSvg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".svg";
}

uint32_t ContentOf(Cache& c, const std::string& path, const std::string& bytes) {
    const size_t hash = std::hash<std::string_view>{}(bytes);
    auto [lo, hi] = c.contents.equal_range(hash);
    for (auto it = lo; it != hi; ++it) {
        std::string other;
        if (ReadFile(c.contentPaths[it->second], other) && other == bytes) return it->second;
    }
    const auto id = static_cast<uint32_t>(c.contentPaths.size());
    c.contentPaths.push_back(path);
    c.contents.emplace(hash, id);
    return id;
}

Source& SourceOf(const std::filesystem::path& file) {
    Cache& c = C();
    std::string key = file.string();
    auto it = c.sources.find(key);
    if (it != c.sources.end()) return it->second;
    Source& src = c.sources[key];
    src.path = key;
    std::string bytes;
    if (!ReadFile(key, bytes)) {
        Debug::LogError("Picture not found or unreadable: " + key);
        return src;
    }
    src.vector = LooksLikeSvg(file);
    if (src.vector) {
        // The size is in the root element: reading it there spares a full rasterisation per
        // picture at start-up (most of the first frame's time before).
        if (auto size = SvgCache::SvgHeaderSize(bytes)) {
            src.size = *size;
            src.content = ContentOf(c, key, bytes);
            src.ok = true;
            return src;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = src.vector ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
        if (s) SDL_FreeSurface(s);
        Debug::LogError("Picture could not be decoded: " + key);
        return src;
    }
    src.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    if (src.vector) {
        SDL_FreeSurface(s);
        src.content = ContentOf(c, key, bytes);
    } else {
        src.bitmap = FromSurface(s);
    }
    src.ok = true;
    return src;
}

// Exact sizes and size classes live in separate key spaces.
uint64_t Key(uint32_t content, bool level, int w, int h) {
    return (static_cast<uint64_t>(content) << 33) | (static_cast<uint64_t>(level) << 32) |
           (static_cast<uint64_t>(w & 0xFFFF) << 16) | static_cast<uint64_t>(h & 0xFFFF);
}
uint32_t ContentOfKey(uint64_t key) {
    return static_cast<uint32_t>(key >> 33);
}
bool IsLevel(uint64_t key) {
    return (key >> 32) & 1;
}

// Least recent first, never a picture the last two frames drew (or anyone else still holds):
// letting those go would only rasterise them again at once. Classes of a picture that has
// others go before a picture's last one: a class can stand in for its siblings, but a picture
// with none left has to be made while a frame waits the next time it is drawn.
void Evict(Cache& c) {
    // The budget is for what is kept besides the pictures the frames draw.
    const size_t limit = c.budget + c.frameBytes;
    if (c.bytes <= limit) return;
    for (bool siblingsOnly : {true, false})
        for (auto it = c.lru.end(); it != c.lru.begin() && c.bytes > limit;) {
            --it;
            if (it->texture.use_count() > 1) continue;
            std::vector<uint64_t>* classes = IsLevel(it->key) ? &c.levels[ContentOfKey(it->key)] : nullptr;
            if (siblingsOnly && (!classes || classes->size() < 2)) continue;
            c.bytes -= it->texture->ByteSize();
            c.index.erase(it->key);
            if (classes) std::erase(*classes, it->key);
            it = c.lru.erase(it);
        }
}

TexturePtr Find(Cache& c, uint64_t key) {
    auto it = c.index.find(key);
    if (it == c.index.end()) return nullptr;
    c.lru.splice(c.lru.begin(), c.lru, it->second);
    return it->second->texture;
}

void Keep(Cache& c, uint64_t key, const TexturePtr& t) {
    if (IsLevel(key)) c.levels[ContentOfKey(key)].push_back(key);
    c.lru.push_front({key, t});
    c.index[key] = c.lru.begin();
    c.bytes += t->ByteSize();
    Evict(c);
}

// A job's raster joins the cache (unless the same class was made meanwhile by another way).
void TakeIn(Cache& c, uint64_t key, const Job& job) {
    if (!job.result) {
        Debug::LogError("Picture could not be decoded: " + job.path);
        return;
    }
    c.held.push_back(job.result); // drawn from this frame on: not for the budget to take back
    if (job.prefetch) c.prefetched.emplace_back(c.frame + SvgCache::PrefetchHoldFrames, job.result);
    if (c.index.count(key)) return;
    Keep(c, key, job.result);
}

bool PendingFor(const Cache& c, uint32_t content) {
    for (const auto& [key, job] : c.pending)
        if (ContentOfKey(key) == content) return true;
    return false;
}

// Whether this frame gathers a class of the picture that can stand in for class (cx, cy).
bool GatheredFor(const Cache& c, uint32_t content, int cx, int cy) {
    for (uint64_t key : c.gathered) {
        const int kx = static_cast<int>((key >> 16) & 0xFFFF), ky = static_cast<int>(key & 0xFFFF);
        if (ContentOfKey(key) == content && IsLevel(key) && kx >= cx - 4 && ky >= cy - 4) return true;
    }
    return false;
}

// A raster made on this thread while the frame waits.
TexturePtr RasteriseNow(Cache& c, Source& src, int width, int height) {
    ++c.rasters;
    ++c.blocking;
    TexturePtr t = Rasterise(src.path, src.size, width, height);
    if (!t) {
        // The header read fine but the picture does not: said once, then the picture is gone.
        Debug::LogError("Picture could not be decoded: " + src.path);
        src.ok = false;
    }
    return t;
}

} // namespace

// ---- Sizes ----

std::optional<Vector2> SvgCache::SvgHeaderSize(std::string_view text) {
    size_t open = text.find("<svg");
    while (open != std::string_view::npos && open + 4 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[open + 4])))
        open = text.find("<svg", open + 4);
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = text.substr(open, close - open);
    // A whole number of pixels, optionally with "px"; anything else (units, percentages,
    // fractions, a missing attribute) is left to the rasteriser, which knows every rule.
    auto attribute = [&](std::string_view name) -> int {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t i = at + name.size();
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
                ++i;
            if (i >= tag.size() || tag[i] != '=') continue;
            ++i;
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
                ++i;
            if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return -1;
            const char quote = tag[i++];
            const size_t end = tag.find(quote, i);
            if (end == std::string_view::npos) return -1;
            std::string_view v = tag.substr(i, end - i);
            if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
            if (v.empty() || v.size() > 5) return -1;
            int n = 0;
            for (char ch : v) {
                if (ch < '0' || ch > '9') return -1;
                n = n * 10 + (ch - '0');
            }
            return n > 0 ? n : -1;
        }
        return -1;
    };
    const int w = attribute("width"), h = attribute("height");
    if (w <= 0 || h <= 0) return std::nullopt;
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

bool SvgCache::IsVector(const std::filesystem::path& file) {
    return LooksLikeSvg(file);
}

std::optional<Vector2> SvgCache::NativeSize(const std::filesystem::path& file) {
    const Source& s = SourceOf(file);
    if (!s.ok) return std::nullopt;
    return s.size;
}

namespace {
constexpr int LadderStart = 16;                  // sides up to this are classes of their own
constexpr double LadderStep = 1.189207115002721; // 2^(1/4)
} // namespace

int SvgCache::SizeClass(int pixels) {
    if (pixels <= LadderStart) return std::max(1, pixels);
    const double k =
        std::ceil(std::log(static_cast<double>(pixels) / LadderStart) / std::log(LadderStep) - 1e-9);
    return LadderStart + static_cast<int>(k);
}

int SvgCache::ClassSize(int sizeClass) {
    if (sizeClass <= LadderStart) return std::max(1, sizeClass);
    const double top = LadderStart * std::pow(LadderStep, sizeClass - LadderStart);
    return std::min(MaxSide, static_cast<int>(std::floor(top + 1e-6)));
}

// ---- Get and Level ----

TexturePtr SvgCache::Get(const std::filesystem::path& file, int width, int height) {
    Source& src = SourceOf(file);
    if (!src.ok) return nullptr;
    if (!src.vector) return src.bitmap;
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    Cache& c = C();
    const uint64_t key = Key(src.content, false, width, height);
    if (TexturePtr t = Find(c, key)) return t;
    TexturePtr t = RasteriseNow(c, src, width, height);
    if (t) Keep(c, key, t);
    return t;
}

TexturePtr SvgCache::Level(const std::filesystem::path& file, int width, int height, bool exact) {
    Source& src = SourceOf(file);
    if (!src.ok) return nullptr;
    if (!src.vector) return src.bitmap;
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    Cache& c = C();
    const int cx = SizeClass(width), cy = SizeClass(height);
    const uint64_t key = Key(src.content, true, cx, cy);
    if (TexturePtr t = Find(c, key)) return t;
    const int w = exact ? width : std::max(width, ClassSize(cx));
    const int h = exact ? height : std::max(height, ClassSize(cy));
    if (c.prefetching) {
        // Only a first class, for a picture that has none: anything else is the frames' to ask.
        if (!c.levels[src.content].empty() || PendingFor(c, src.content)) return nullptr;
        auto job = std::make_shared<Job>();
        job->path = src.path;
        job->native = src.size;
        job->width = w;
        job->height = h;
        job->due = c.frame + SvgCache::PrefetchFrames;
        job->prefetch = true;
        c.pending.emplace(key, job);
        ++c.rasters;
        c.workers.Submit(job);
        return nullptr;
    }
    if (c.delay > 0) {
        // The nearest class already made stands in until this one is due (a larger one first).
        uint64_t best = 0;
        int bestDistance = 0;
        for (uint64_t k : c.levels[src.content]) {
            const int kx = static_cast<int>((k >> 16) & 0xFFFF), ky = static_cast<int>(k & 0xFFFF);
            // Not from less than half the size: a tiny raster blown up reads as a dark blot (a
            // spinning prop flickered so); then the picture is made at once instead.
            if (kx < cx - 4 || ky < cy - 4) continue;
            const int distance = 2 * (std::abs(kx - cx) + std::abs(ky - cy)) + (kx + ky < cx + cy ? 1 : 0);
            if (best == 0 || distance < bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        if (TexturePtr near = best ? Find(c, best) : nullptr) {
            // A size on the move makes no class of its own while a neighbouring class (at most
            // a step off each way) is made: drawn filtered, that is within 19 % of the size,
            // and a punch or a zoom passes through several classes in a few frames. Once the
            // size settles, its own class is made.
            const int kx = static_cast<int>((best >> 16) & 0xFFFF), ky = static_cast<int>(best & 0xFFFF);
            if (!exact && std::abs(kx - cx) <= 1 && std::abs(ky - cy) <= 1) return near;
            if (!c.pending.count(key)) {
                auto job = std::make_shared<Job>();
                job->path = src.path;
                job->native = src.size;
                job->width = w;
                job->height = h;
                job->due = c.frame + static_cast<uint64_t>(c.delay);
                c.pending.emplace(key, job);
                ++c.rasters;
                c.workers.Submit(job);
            }
            return near;
        }
    }
    // Nothing to stand in (the first time a picture is drawn): gathered for the workers, or
    // made now.
    if (c.gathering) {
        // A picture fetched ahead comes in now, in whatever class it was fetched: it stands in
        // for this one as any class would.
        bool fetched = false;
        for (const auto& [k, job] : c.pending)
            if (job->prefetch && ContentOfKey(k) == src.content) {
                fetched = true;
                if (std::find(c.gathered.begin(), c.gathered.end(), k) == c.gathered.end())
                    c.gathered.push_back(k);
            }
        if (fetched) return nullptr;
        if (!exact && !c.pending.count(key) && GatheredFor(c, src.content, cx, cy)) {
            // One class of a new picture on the move is enough for this frame: it stands in for
            // its neighbours (particles of one picture come in many sizes).
            return nullptr;
        }
        if (c.pending.count(key)) {
            // On its way but not due (a prefetch that came late): this frame waits for it.
            if (std::find(c.gathered.begin(), c.gathered.end(), key) == c.gathered.end())
                c.gathered.push_back(key);
        } else {
            auto job = std::make_shared<Job>();
            job->path = src.path;
            job->native = src.size;
            job->width = w;
            job->height = h;
            job->due = c.frame;
            c.pending.emplace(key, job);
            c.gathered.push_back(key);
            ++c.rasters;
            c.workers.Submit(job);
        }
        return nullptr;
    }
    TexturePtr t = RasteriseNow(c, src, w, h);
    if (t) Keep(c, key, t);
    return t;
}

// ---- Frames ----

void SvgCache::HoldForFrame(TexturePtr texture) {
    if (texture) C().held.push_back(std::move(texture));
}

void SvgCache::BeginFrame() {
    Cache& c = C();
    ++c.frame;
    // What the last frame drew, each picture once.
    std::sort(c.held.begin(), c.held.end());
    c.held.erase(std::unique(c.held.begin(), c.held.end()), c.held.end());
    c.frameBytes = 0;
    for (const TexturePtr& t : c.held)
        c.frameBytes += t->ByteSize();
    std::swap(c.held, c.heldBefore);
    c.held.clear();
    std::erase_if(c.prefetched, [&](const auto& p) { return p.first <= c.frame; });
    if (c.pending.empty()) return;
    for (auto it = c.pending.begin(); it != c.pending.end();) {
        const std::shared_ptr<Job>& job = it->second;
        if (job->due > c.frame) {
            ++it;
            continue;
        }
        if (!job->done) ++c.blocking;
        c.workers.Finish(job);
        TakeIn(c, it->first, *job);
        it = c.pending.erase(it);
    }
}

bool SvgCache::BeginGathering(bool lookOnly) {
    Cache& c = C();
    c.gathering = c.delay > 0;
    c.gatherLooks = lookOnly;
    c.gathered.clear();
    return c.gathering;
}

void SvgCache::EndGathering() {
    Cache& c = C();
    c.gathering = false;
    // In the order asked for: the ones no worker has started yet are made here meanwhile.
    for (uint64_t key : c.gathered) {
        auto it = c.pending.find(key);
        if (it == c.pending.end()) continue;
        const std::shared_ptr<Job> job = it->second;
        c.pending.erase(it);
        c.workers.Finish(job);
        ++c.blocking;
        TakeIn(c, key, *job);
    }
    c.gathered.clear();
}

bool SvgCache::gathering() {
    return (C().gathering && C().gatherLooks) || C().prefetching;
}

bool SvgCache::gathered() {
    return !C().gathered.empty();
}

bool SvgCache::BeginPrefetch() {
    Cache& c = C();
    c.prefetching = c.delay > 0;
    return c.prefetching;
}

void SvgCache::EndPrefetch() {
    C().prefetching = false;
}

void SvgCache::SetLevelDelay(int frames) {
    C().delay = std::max(0, frames);
}
int SvgCache::levelDelay() {
    return C().delay;
}

void SvgCache::SetFrameSize(int width, int height) {
    Cache& c = C();
    const double pixels = static_cast<double>(std::max(1, width)) * std::max(1, height);
    // A quarter of the frame (a backdrop wider and taller than the screen, or the near end of
    // a road in perspective, is magnified beyond that): at 1080 x 1920 the arena's dozen layers
    // then take about 30 MB instead of 85 MB.
    c.maxTexels = std::max(512.0 * 512.0, pixels / 4);
    if (!c.budgetSet && c.budgetPixels != pixels) {
        c.budgetPixels = pixels;
        // Three quarters of a frame's worth of pictures besides what the frames draw (never
        // let go): room for the classes a close-up passes through and pictures drawn every few
        // frames. In the fight bench at 1080 x 1920 a whole frame's worth made 5 % fewer
        // rasters for 2 MB more, half a frame's 12 % more rasters (and waits) for 2 MB less.
        c.budget = std::max<size_t>(4u << 20, static_cast<size_t>(pixels * 3));
        Evict(c);
    }
}
double SvgCache::maxTexels() {
    return C().maxTexels;
}

void SvgCache::SetBudget(size_t bytes) {
    C().budget = bytes;
    C().budgetSet = true;
    Evict(C());
}
size_t SvgCache::budget() {
    return C().budget;
}
size_t SvgCache::bytesUsed() {
    return C().bytes;
}
size_t SvgCache::frameBytes() {
    return C().frameBytes;
}
size_t SvgCache::rasterCount() {
    return C().rasters;
}
size_t SvgCache::blockingRasters() {
    return C().blocking;
}

void SvgCache::Clear() {
    Cache& c = C();
    for (auto& [key, job] : c.pending)
        c.workers.Finish(job);
    c.pending.clear();
    c.lru.clear();
    c.index.clear();
    c.levels.clear();
    c.held.clear();
    c.heldBefore.clear();
    c.prefetched.clear();
    c.sources.clear();
    c.contents.clear();
    c.contentPaths.clear();
    c.bytes = 0;
    c.frameBytes = 0; // nothing is held any more
    c.frame = 0;
}

} // namespace Engine
