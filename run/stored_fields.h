#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>

namespace fondix::run {

// Fields of the JSON files a run writes for itself. Those files are input like any other: a
// field of the wrong type, or a number that does not fit where it goes, is read as missing
// (false), never converted.

inline bool TextField(const nlohmann::json& object, const char* key, std::string& value) {
    if (!object.is_object()) {
        return false;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return false;
    }
    value = it->get<std::string>();
    return true;
}

template <typename Whole>
bool WholeField(const nlohmann::json& object, const char* key, Whole& value) {
    if (!object.is_object()) {
        return false;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return false;
    }
    if (it->is_number_unsigned()) {
        const auto number = it->get<std::uint64_t>();
        if (!std::in_range<Whole>(number)) {
            return false;
        }
        value = static_cast<Whole>(number);
        return true;
    }
    if (it->is_number_integer()) {
        const auto number = it->get<std::int64_t>();
        if (!std::in_range<Whole>(number)) {
            return false;
        }
        value = static_cast<Whole>(number);
        return true;
    }
    return false;
}

} // namespace fondix::run
