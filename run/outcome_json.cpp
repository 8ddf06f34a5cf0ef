#include "outcome_json.h"

namespace fondix::run {

namespace {

std::string ToHex(const std::uint8_t* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
    return text;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return -1;
}

bool FromHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

bool Count(const nlohmann::json& json, const char* key, std::uint64_t& value) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_unsigned()) {
        return false;
    }
    value = it->get<std::uint64_t>();
    return true;
}

} // namespace

nlohmann::json OutcomeToJson(std::size_t task, const TaskOutcome& outcome) {
    nlohmann::json records = nlohmann::json::array();
    nlohmann::json trials = nlohmann::json::array();
    for (std::size_t k = 0; k < outcome.RecordCount(); ++k) {
        std::size_t size = 0;
        const std::uint8_t* bytes = outcome.Record(k, size);
        records.push_back(ToHex(bytes, size));
        trials.push_back(outcome.recordTrials[k]);
    }
    return {{"task", task},
            {"trials", outcome.trials},
            {"all", outcome.all},
            {"distinct", outcome.distinct},
            {"records", std::move(records)},
            {"recordTrials", std::move(trials)}};
}

bool OutcomeFromJson(const nlohmann::json& json, std::size_t& task, TaskOutcome& outcome,
                     std::string& error) {
    outcome = TaskOutcome{};
    std::uint64_t index = 0;
    if (!json.is_object() || !Count(json, "task", index) ||
        !Count(json, "trials", outcome.trials) || !Count(json, "all", outcome.all) ||
        !Count(json, "distinct", outcome.distinct)) {
        error = "a task's counts are missing";
        return false;
    }
    task = static_cast<std::size_t>(index);
    const auto records = json.find("records");
    const auto trials = json.find("recordTrials");
    if (records == json.end() || trials == json.end() || !records->is_array() ||
        !trials->is_array() || records->size() != trials->size()) {
        error = "task " + std::to_string(task) + ": its solutions are missing";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t k = 0; k < records->size(); ++k) {
        const nlohmann::json& record = (*records)[k];
        const nlohmann::json& found = (*trials)[k];
        bytes.clear();
        if (!record.is_string() || !found.is_number_unsigned() ||
            !FromHex(record.get<std::string>(), bytes)) {
            error = "task " + std::to_string(task) + ": solution " + std::to_string(k + 1) +
                    " is damaged";
            return false;
        }
        outcome.AddRecord(bytes.data(), bytes.size(), found.get<std::uint64_t>());
    }
    return true;
}

} // namespace fondix::run
