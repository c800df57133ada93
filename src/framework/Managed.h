#pragma once
// The game's component base: Construct when created (after the check of its required
// references), Process every frame while enabled, Destruct when destroyed.
#include "engine/Component.h"

#include <string>
#include <vector>

namespace Keel {

// The references a component needs assigned before it can work, declared the way the
// inspector lays them out: a heading starts a group; the "Construction" group is checked.
class ConstructionGroup {
public:
    void Heading(std::string text);
    template <class T> void Field(std::string name, const Engine::Ref<T>& ref) {
        Add(std::move(name), ref.get() == nullptr);
    }
    template <class T> void Field(std::string name, T* ptr) { Add(std::move(name), ptr == nullptr); }
    // A value type or list: present whatever it holds.
    void Value(std::string name) { Add(std::move(name), false); }
    // Ends one class's fields; the next class's (the base's) follow.
    void EndClass() {}

    // The names of the fields inside "Construction" groups that are empty.
    std::vector<std::string> MissingFields() const;

private:
    struct Entry {
        bool isHeading;
        std::string text;
        bool empty;
    };
    void Add(std::string name, bool empty) { entries_.push_back({false, std::move(name), empty}); }
    std::vector<Entry> entries_;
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
