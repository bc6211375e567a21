// Where the web build keeps the preference file for good: the page mounts the data folder on
// IndexedDB and loads it before the game starts; Persist writes the folder back after a save. The
// browser stores each write in one transaction, so a reload sees the last finished save or the one
// before it, and the store's own rules for a damaged file apply as on the desktop. Native builds: no-op.
#pragma once

namespace engine {

class BrowserStorage {
public:
    static void Persist();
};

}  // namespace engine
