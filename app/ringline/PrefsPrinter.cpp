#include "app/ringline/PrefsPrinter.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/prefs/PreferenceCodec.h"

namespace ringline {

namespace {
std::string OneLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}
}  // namespace

bool PrefsPrinter::Print(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        err << "ringline: cannot read " << file.string() << "\n";
        return false;
    }
    engine::PreferenceMap values;
    std::string error;
    if (!engine::PreferenceCodec::Decode(bytes.str(), values, error)) {
        err << "ringline: " << file.string() << " is not a preference file (" << error << ")\n";
        return false;
    }
    for (const auto& [key, value] : values) {
        out << OneLine(key) << " = ";
        if (const auto* i = std::get_if<std::int32_t>(&value)) out << *i;
        else if (const auto* f = std::get_if<float>(&value)) out << *f;
        else out << OneLine(std::get<std::string>(value));
        out << "\n";
    }
    return true;
}

}  // namespace ringline
