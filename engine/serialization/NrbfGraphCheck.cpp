#include "engine/serialization/NrbfGraphCheck.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"

namespace engine {
namespace {

enum class Mark : std::uint8_t { OnPath, Done };

struct NodeInfo {
    Mark mark = Mark::OnPath;
    std::size_t height = 0;
};

struct Frame {
    const void* node;
    const NrbfMember* members = nullptr;
    const NrbfValue* elements = nullptr;
    std::size_t count = 0;
    std::size_t next = 0;
    std::size_t childHeight = 0;

    const NrbfValue& ValueAt(std::size_t i) const { return members ? members[i].value : elements[i]; }
};

// The node a value points at, or nullptr for null, primitives and strings.
const void* NodeOf(const NrbfValue& value) {
    if (value.IsNull()) return nullptr;
    if (const auto* object = value.As<std::shared_ptr<NrbfObject>>()) return object->get();
    if (const auto* array = value.As<std::shared_ptr<NrbfArray>>()) return array->get();
    return nullptr;
}

Frame FrameOf(const NrbfValue& value) {
    Frame frame{NodeOf(value)};
    if (const NrbfObject* object = value.AsObject()) {
        frame.members = object->Members().data();
        frame.count = object->Members().size();
    } else if (const auto array = value.ArrayRef()) {
        frame.elements = array->Elements().data();
        frame.count = array->Elements().size();
    }
    return frame;
}

}  // namespace

std::optional<NrbfGraphProblem> NrbfGraphCheck::Check(std::span<const NrbfValue> starts,
                                                      std::size_t maxDepth) {
    std::unordered_map<const void*, NodeInfo> seen;
    std::vector<Frame> path;
    for (const NrbfValue& start : starts) {
        const void* node = NodeOf(start);
        if (!node || seen.contains(node)) continue;
        seen[node] = NodeInfo{};
        path.push_back(FrameOf(start));
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next < frame.count) {
                const NrbfValue& value = frame.ValueAt(frame.next++);
                const void* child = NodeOf(value);
                if (!child) continue;
                auto found = seen.find(child);
                if (found != seen.end()) {
                    if (found->second.mark == Mark::OnPath)
                        return NrbfGraphProblem{NrbfGraphProblem::Kind::Cycle, child};
                    frame.childHeight = std::max(frame.childHeight, found->second.height);
                    continue;
                }
                if (path.size() >= maxDepth) return NrbfGraphProblem{NrbfGraphProblem::Kind::TooDeep, child};
                seen[child] = NodeInfo{};
                path.push_back(FrameOf(value));
                continue;
            }
            const std::size_t height = frame.childHeight + 1;
            if (height > maxDepth) return NrbfGraphProblem{NrbfGraphProblem::Kind::TooDeep, frame.node};
            seen[frame.node] = NodeInfo{Mark::Done, height};
            path.pop_back();
            if (!path.empty()) path.back().childHeight = std::max(path.back().childHeight, height);
        }
    }
    return std::nullopt;
}

}  // namespace engine
