// A locomotive's difficulty; it sets the size of its mission set (10, 20 or 30 missions).
#pragma once

namespace ringline {

enum class TrainDifficulty : int { easy = 0, medium = 1, hard = 2 };

}  // namespace ringline
