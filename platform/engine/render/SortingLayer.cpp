/*
 * Keeps a process-wide table of layer names, where an id is the place a name was first stored and
 * a value is its place in the draw order. Reordering changes only values, so stored ids stay good
 * until Reset. The values are always 0 to n - 1 without repeats, which layers() relies on to use
 * them as positions. The table is built on first use and has no locking.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace Engine {

namespace {
struct Layers {
    std::vector<std::string> names; // by id
    std::vector<int> value;         // by id
    // "Default" is stored first, so the ids are Default 0, Background 1, Foreground 2, Over
    // Everything 3, while the values are 1, 0, 2, 3.
    Layers() { Set({"Background", "Default", "Foreground", "Over Everything"}); }
    int Id(std::string_view n) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == n) return static_cast<int>(i);
        return -1;
    }
    int Ensure(std::string_view n) {
        int id = Id(n);
        if (id >= 0) return id;
        names.emplace_back(n);
        value.push_back(static_cast<int>(names.size()) - 1);
        return static_cast<int>(names.size()) - 1;
    }
    void Set(const std::vector<std::string>& order) {
        if (names.empty()) {
            names.push_back("Default"); // id 0
            value.push_back(0);
        }
        std::vector<std::string> o = order;
        if (std::find(o.begin(), o.end(), "Default") == o.end()) o.insert(o.begin(), "Default");
        for (auto& n : o)
            Ensure(n);
        // Layers left out of the list keep drawing, above the listed ones.
        int v = 0;
        std::vector<bool> placed(names.size(), false);
        for (auto& n : o) {
            int id = Id(n);
            // A name listed twice keeps its first, lower place.
            if (placed[static_cast<size_t>(id)]) continue;
            placed[static_cast<size_t>(id)] = true;
            value[static_cast<size_t>(id)] = v++;
        }
        // After SetLayers with only "Foreground", Default gets 0 and Foreground 1, then Background
        // 2 and Over Everything 3, in order of id.
        for (size_t i = 0; i < names.size(); ++i)
            if (!placed[i]) value[i] = v++;
    }
};
Layers& L() {
    static Layers l;
    return l;
}
} // namespace

int SortingLayer::NameToID(std::string_view name) {
    return L().Id(name);
}

std::string SortingLayer::IDToName(int id) {
    if (!IsValid(id)) return {};
    return L().names[static_cast<size_t>(id)];
}

bool SortingLayer::IsValid(int id) {
    return id >= 0 && id < static_cast<int>(L().names.size());
}

int SortingLayer::GetLayerValueFromID(int id) {
    // An unknown name arrives here as -1 and draws with Default.
    if (!IsValid(id)) id = DefaultID();
    return L().value[static_cast<size_t>(id)];
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    return GetLayerValueFromID(NameToID(name));
}

void SortingLayer::SetLayers(const std::vector<std::string>& bottomFirst) {
    L().Set(bottomFirst);
}

int SortingLayer::Add(std::string_view name) {
    Layers& l = L();
    int id = l.Id(name);
    if (id >= 0) return id;
    int top = 0;
    for (int v : l.value)
        top = std::max(top, v + 1);
    id = l.Ensure(name);
    l.value[static_cast<size_t>(id)] = top;
    return id;
}

std::vector<std::string> SortingLayer::layers() {
    const Layers& l = L();
    std::vector<std::string> out(l.names.size());
    for (size_t i = 0; i < l.names.size(); ++i)
        out[static_cast<size_t>(l.value[i])] = l.names[i];
    return out;
}

void SortingLayer::Reset() {
    L() = Layers();
}

} // namespace Engine
