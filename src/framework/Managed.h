#pragma once
// The game's component base: Construct when created (after the check of its required
// references), Process every frame while enabled, Destruct when destroyed.
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Keel {

// The references a component needs assigned before it can work, declared the way the
// inspector lays them out: a heading starts a group; the "Construction" group is checked.
// Names and headings are literals; only the empty fields of "Construction" groups are kept,
// so the check every Awake makes allocates nothing when all is assigned.
class ConstructionGroup {
public:
    void Heading(const char* text) { inGroup_ = std::string_view(text) == "Construction"; }
    template <class T> void Field(const char* name, const Engine::Ref<T>& ref) {
        Add(name, ref.get() == nullptr);
    }
    template <class T> void Field(const char* name, T* ptr) { Add(name, ptr == nullptr); }
    // A value type or list: present whatever it holds.
    void Value(const char* name) { Add(name, false); }

    // The names of the fields inside "Construction" groups that are empty.
    std::vector<std::string> MissingFields() const { return {missing_.begin(), missing_.end()}; }
    bool Complete() const { return missing_.empty(); }

private:
    void Add(const char* name, bool empty) {
        if (inGroup_ && empty) missing_.push_back(name);
    }
    bool inGroup_ = false;
    std::vector<const char*> missing_;
};

class Managed : public Engine::Component {
public:
    bool Awoken() const { return awoken_; }

    virtual void Construct() {}
    virtual void Destruct() {}
    virtual void Process() {}

    // Declares the public fields with their headings: the concrete class's own first,
    // then it calls its base's.
    virtual void DeclareFields(ConstructionGroup& /*group*/) {}

    void Awake() override;
    void Update() override { Process(); }
    void OnDestroy() override { Destruct(); }

private:
    bool awoken_ = false;
};

} // namespace Keel
