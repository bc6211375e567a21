#include "services/social/VaroSocialScore.h"

#include <algorithm>
#include <cstdio>

namespace ringline {

std::string VaroSocialScore::DateStamp(const std::tm& fields) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

std::string VaroSocialScore::DateStamp(std::chrono::system_clock::time_point when, bool localClock) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm fields{};
    const bool ok =
        localClock ? localtime_r(&seconds, &fields) != nullptr : gmtime_r(&seconds, &fields) != nullptr;
    // A date the calendar cannot hold reads as the epoch rather than garbage.
    if (!ok) {
        const std::time_t epoch = 0;
        gmtime_r(&epoch, &fields);
    }
    return DateStamp(fields);
}

std::string VaroSocialScore::SafeID(std::string id) {
    std::replace(id.begin(), id.end(), ':', '_');
    return id;
}

}  // namespace ringline
