// The picture of a station's name board, drawn in code from the default font: white letters on the
// board's blue, one line per "_"-separated part of the name.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Texture.h"

namespace content {

struct NameBoardTexture {
    static constexpr int WIDTH = 256;
    static constexpr int HEIGHT = 64;

    // "San_Francisco" reads "San" over "Francisco". A board without a readable font keeps its colour.
    static std::shared_ptr<engine::Texture> Draw(std::string_view realName);
};

}  // namespace content
