#pragma once
// The browser build's side of the program (compiled only with emscripten): the frame loop handed
// to the browser, the settings folder kept in the page's persistent storage, and the report read
// by the page's scripts.

#include <memory>

namespace app {

struct Session;

namespace web {

/// Where the page keeps the settings store: this folder is backed by IndexedDB (see pre.js, which
/// mounts it and loads it before the program starts).
inline constexpr const char* kSettingsFile = "/persist/settings.json";

/// Hands the frame loop to the browser, one frame per display refresh; never returns. The
/// session lives for the page's lifetime.
[[noreturn]] void runInBrowser(std::unique_ptr<Session> session);

/// Starts copying the settings folder into IndexedDB (after every write of the store), so a tab
/// closed at any time keeps what was saved.
void persistSettings();

}  // namespace web
}  // namespace app
