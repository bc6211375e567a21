#include "engine/prefs/PreferenceCodec.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr char MAGIC[8] = {'R', 'L', 'P', 'R', 'E', 'F', 'S', '\x1a'};
constexpr std::uint8_t TYPE_INT = 1;
constexpr std::uint8_t TYPE_FLOAT = 2;
constexpr std::uint8_t TYPE_STRING = 3;
// Type byte, key length and the smallest value (4 bytes: an int, a float or an empty string's length).
constexpr std::size_t MIN_RECORD_BYTES = 1 + 4 + 4;

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t GetU32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint64_t GetU64(std::string_view b, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::size_t RecordBytes(const std::string& key, const PreferenceValue& value) {
    std::size_t n = 1 + 4 + key.size() + 4;
    if (auto* s = std::get_if<std::string>(&value)) n += s->size();
    return n;
}

// Reads length-checked fields from the record area; every read fails instead of running past the end.
class Reader {
  public:
    Reader(std::string_view bytes, std::size_t begin, std::size_t end) : bytes(bytes), pos(begin), end(end) {}

    std::size_t Pos() const { return pos; }
    std::size_t Remaining() const { return end - pos; }

    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) return false;
        v = static_cast<std::uint8_t>(bytes[pos++]);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Remaining() < 4) return false;
        v = GetU32(bytes, pos);
        pos += 4;
        return true;
    }
    bool Bytes(std::uint32_t length, std::string& v) {
        if (Remaining() < length) return false;
        v.assign(bytes.data() + pos, length);
        pos += length;
        return true;
    }

  private:
    std::string_view bytes;
    std::size_t pos;
    std::size_t end;
};

bool DecodeRecords(std::string_view bytes, std::uint32_t count, PreferenceMap& out, std::string& error) {
    Reader r(bytes, PreferenceCodec::HEADER_BYTES, bytes.size() - PreferenceCodec::TRAILER_BYTES);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string where = "record " + std::to_string(i) + " at byte " + std::to_string(r.Pos());
        std::uint8_t type = 0;
        std::uint32_t keyLength = 0;
        std::string key;
        if (!r.U8(type) || !r.U32(keyLength)) {
            error = where + " is cut short";
            return false;
        }
        if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING) {
            error = where + " has unknown type " + std::to_string(type);
            return false;
        }
        if (!r.Bytes(keyLength, key)) {
            error = where + " has a key length beyond the file";
            return false;
        }
        std::uint32_t word = 0;
        if (!r.U32(word)) {
            error = where + " is cut short";
            return false;
        }
        PreferenceValue value;
        if (type == TYPE_INT) {
            value = static_cast<std::int32_t>(word);
        } else if (type == TYPE_FLOAT) {
            value = std::bit_cast<float>(word);
        } else {
            std::string s;
            if (!r.Bytes(word, s)) {
                error = where + " has a value length beyond the file";
                return false;
            }
            value = std::move(s);
        }
        // The writer never repeats a key; a repeat means the file is not one of ours.
        if (!out.emplace(std::move(key), std::move(value)).second) {
            error = where + " repeats a key";
            return false;
        }
    }
    if (r.Remaining() != 0) {
        error =
            std::to_string(r.Remaining()) + " unexpected bytes after " + std::to_string(count) + " records";
        return false;
    }
    return true;
}

}  // namespace

std::uint64_t PreferenceCodec::Checksum(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool PreferenceCodec::Encode(const PreferenceMap& values, std::string& out, std::string& error) {
    std::size_t body = 0;
    for (auto& [key, value] : values) body += RecordBytes(key, value);
    const std::size_t total = HEADER_BYTES + body + TRAILER_BYTES;
    if (total > MAX_FILE_BYTES || values.size() > UINT32_MAX) {
        error = "the data is too large (" + std::to_string(total) + " bytes, limit " +
                std::to_string(MAX_FILE_BYTES) + ")";
        return false;
    }
    out.clear();
    out.reserve(total);
    out.append(MAGIC, sizeof MAGIC);
    PutU32(out, VERSION);
    PutU32(out, static_cast<std::uint32_t>(values.size()));
    PutU64(out, body);
    for (auto& [key, value] : values) {
        if (std::holds_alternative<std::int32_t>(value)) {
            out.push_back(static_cast<char>(TYPE_INT));
        } else if (std::holds_alternative<float>(value)) {
            out.push_back(static_cast<char>(TYPE_FLOAT));
        } else {
            out.push_back(static_cast<char>(TYPE_STRING));
        }
        PutU32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            PutU32(out, static_cast<std::uint32_t>(*i));
        } else if (auto* f = std::get_if<float>(&value)) {
            PutU32(out, std::bit_cast<std::uint32_t>(*f));
        } else {
            auto& s = std::get<std::string>(value);
            PutU32(out, static_cast<std::uint32_t>(s.size()));
            out += s;
        }
    }
    PutU64(out, Checksum(out));
    return true;
}

bool PreferenceCodec::Decode(std::string_view bytes, PreferenceMap& out, std::string& error) {
    out.clear();
    const std::size_t size = bytes.size();
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size < sizeof MAGIC) {
        const bool prefix = std::memcmp(bytes.data(), MAGIC, size) == 0;
        error = prefix ? "truncated to " + std::to_string(size) + " bytes" : "not a preferences file";
        return false;
    }
    if (std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        error = "not a preferences file";
        return false;
    }
    if (size < HEADER_BYTES + TRAILER_BYTES) {
        error = "truncated to " + std::to_string(size) + " bytes";
        return false;
    }
    const std::uint32_t version = GetU32(bytes, 8);
    if (version != VERSION) {
        error = "unsupported version " + std::to_string(version);
        return false;
    }
    const std::uint32_t count = GetU32(bytes, 12);
    const std::uint64_t body = GetU64(bytes, 16);
    const std::size_t haveBody = size - HEADER_BYTES - TRAILER_BYTES;
    if (body > haveBody) {
        error = "truncated: " + std::to_string(body) + " bytes of records expected, " +
                std::to_string(haveBody) + " present";
        return false;
    }
    if (body < haveBody) {
        error = std::to_string(haveBody - body) + " unexpected bytes after the records";
        return false;
    }
    if (GetU64(bytes, size - TRAILER_BYTES) != Checksum(bytes.substr(0, size - TRAILER_BYTES))) {
        error = "bad checksum";
        return false;
    }
    if (count > body / MIN_RECORD_BYTES) {
        error =
            "record count " + std::to_string(count) + " does not fit in " + std::to_string(body) + " bytes";
        return false;
    }
    if (!DecodeRecords(bytes, count, out, error)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
