#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
    return Get16(b, at) | Get16(b, at + 2) << 16;
}
bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
}  // namespace

std::vector<std::uint8_t> WavCodec::Encode(const AudioClip& clip) {
    const auto& pcm = clip.samples();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels());
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.frequency());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, FORMAT_PCM);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::shared_ptr<AudioClip> WavCodec::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                            std::string& error) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Get32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return nullptr;
        }
        if (TagIs(bytes, at, "fmt ")) {
            if (size < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            format = Get16(bytes, body);
            channels = Get16(bytes, body + 2);
            rate = Get32(bytes, body + 4);
            bits = Get16(bytes, body + 14);
            if (format == FORMAT_EXTENSIBLE) {
                if (size < 40) {
                    error = "extensible format chunk too short";
                    return nullptr;
                }
                format = Get16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (TagIs(bytes, at, "data")) {
            data = bytes.subspan(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels (1 or 2 supported)";
        return nullptr;
    }
    if (rate == 0 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " out of range";
        return nullptr;
    }
    std::vector<std::int16_t> pcm;
    if (format == FORMAT_PCM && bits == 16) {
        pcm.resize(data.size() / 2);
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(Get16(data, i * 2));
    } else if (format == FORMAT_FLOAT && bits == 32) {
        pcm.resize(data.size() / 4);
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            const std::uint32_t raw = Get32(data, i * 4);
            float v;
            std::memcpy(&v, &raw, 4);
            if (!std::isfinite(v)) v = 0.0f;
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    } else {
        error = "sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits (16-bit PCM or 32-bit float supported)";
        return nullptr;
    }
    pcm.resize(pcm.size() - pcm.size() % channels);
    auto clip = AudioClip::Create(std::move(name), std::move(pcm), static_cast<int>(channels),
                                  static_cast<int>(rate));
    if (!clip) error = "invalid clip data";
    return clip;
}

}  // namespace engine
