// Writes one screenshot about half a second after it starts, named after an entry of its list
// (store pictures of each locomotive). The file goes to the application's data folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ringline {

class TakeScreenShot : public engine::Behaviour {
    RINGLINE_COMPONENT(TakeScreenShot)
  public:
    std::vector<engine::Ref<engine::GameObject>> list;
    int pos = 0;

    void Start() override;
    void TakeOneScreenShot();
    void SaveScreen();
    // "Screenshot" + the entry's name + ".png" under the data folder; characters that could leave
    // the folder or upset a file system become '_'. Empty when the entry is missing.
    std::filesystem::path FilePath() const;

    RINGLINE_OPERATIONS(TakeScreenShot, RINGLINE_OP(TakeScreenShot, TakeOneScreenShot),
                        RINGLINE_OP(TakeScreenShot, SaveScreen))
};

}  // namespace ringline
