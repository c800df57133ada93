#pragma once
// The content's one registration call. Everything content/ offers the game by name (the database's
// card and floating text templates, the check of the database's art names, the scenes) is
// registered here, explicitly, before the first scene loads: by main(), the tests' fixtures, the
// benchmarks and the tools that need the content.
namespace Content {

// In this order: the board's card templates, the floating text templates, the database's asset
// resolver (it looks the templates up), then the scenes. Calling it again registers the same
// things again and changes nothing, so fixtures may call it before every test.
void RegisterAll();

} // namespace Content
