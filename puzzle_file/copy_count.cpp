#include "copy_count.h"

#include "format_limits.h"

namespace fondix::puzzle_file {

namespace {

constexpr std::string_view Unlimited = "*";
constexpr std::string_view RangeDots = "..";

std::string CountSyntax(std::string_view word) {
    return "bad count '" + std::string(word) +
           "': write a number such as 2, a range such as 0..1, * for any number, or a range "
           "without end such as 1..*";
}

// A decimal number of at most MaxCount; leading zeros are fine, signs and spaces are not.
bool ParseNumber(std::string_view digits, int& value, std::string_view word, std::string& error) {
    if (digits.empty()) {
        error = CountSyntax(word);
        return false;
    }
    long long total = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            error = CountSyntax(word);
            return false;
        }
        total = total * 10 + (c - '0');
        if (total > MaxCount) {
            error = "the count " + std::string(digits) + " is too large: the most is " +
                    std::to_string(MaxCount) + ", the cells of the largest board (write * for " +
                    "no limit)";
            return false;
        }
    }
    value = static_cast<int>(total);
    return true;
}

} // namespace

bool ParseCopyCount(std::string_view word, CopyCount& count, std::string& error) {
    if (word == Unlimited) {
        count = {0, packing::UnlimitedCopies};
        return true;
    }
    const std::size_t dots = word.find(RangeDots);
    if (dots == std::string_view::npos) {
        int value = 0;
        if (!ParseNumber(word, value, word, error)) {
            return false;
        }
        count = {value, value};
        return true;
    }
    const std::string_view low = word.substr(0, dots);
    const std::string_view high = word.substr(dots + RangeDots.size());
    CopyCount parsed;
    if (!ParseNumber(low, parsed.min, word, error)) {
        return false;
    }
    if (high == Unlimited) {
        count = {parsed.min, packing::UnlimitedCopies};
        return true;
    }
    if (!ParseNumber(high, parsed.max, word, error)) {
        return false;
    }
    if (parsed.max < parsed.min) {
        error = "the count range " + std::string(word) +
                " runs backwards: write the smaller number first";
        return false;
    }
    count = parsed;
    return true;
}

std::string CopyCountText(const CopyCount& count) {
    if (count.max == packing::UnlimitedCopies) {
        return count.min == 0
                   ? std::string(Unlimited)
                   : std::to_string(count.min) + std::string(RangeDots) + std::string(Unlimited);
    }
    if (count.min == count.max) {
        return std::to_string(count.min);
    }
    return std::to_string(count.min) + std::string(RangeDots) + std::to_string(count.max);
}

} // namespace fondix::puzzle_file
