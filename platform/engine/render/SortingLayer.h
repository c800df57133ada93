#pragma once
// Sorting layers by name, in draw order: a renderer on a later layer draws over every renderer
// on an earlier one, whatever their orders in layer. "Default" always exists.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayer {
public:
    // Ids stay fixed for the process; values (the draw order) follow the layer list.
    static int NameToID(std::string_view name); // -1 for an unknown name
    static std::string IDToName(int id);        // empty for an unknown id
    static int GetLayerValueFromID(int id);     // Default's value for an unknown id
    static int GetLayerValueFromName(std::string_view name);
    static bool IsValid(int id);
    static int DefaultID() { return 0; }

    // Replaces the order (bottom first); names not seen before are added, "Default" is kept
    // (appended first when missing).
    static void SetLayers(const std::vector<std::string>& bottomFirst);
    // Adds a layer on top of the others when the name is new; returns its id.
    static int Add(std::string_view name);
    static std::vector<std::string> layers();
    // Back to "Background", "Default", "Foreground", "Over Everything" (tests).
    static void Reset();
};

} // namespace Engine
