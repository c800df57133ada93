#pragma once
// The system mouse cursor; the window back end shows or hides it.
namespace Engine {

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool value);
};

} // namespace Engine
