#include "progress_meter.h"

#include <algorithm>
#include <cmath>

namespace fondix::cli {

double SecondsLeft(double fraction, double startFraction, double seconds) {
    const double done = fraction - startFraction;
    if (done <= 0 || seconds <= 0) {
        return -1;
    }
    return seconds * (1 - fraction) / done;
}

ProgressMeter::ProgressMeter(std::FILE* stream)
    : stream_(stream), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

ProgressMeter::~ProgressMeter() {
    if (drawn_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
    }
}

std::string ProgressMeter::Line(double fraction, double startFraction, std::uint64_t trials,
                                std::uint64_t startTrials, double seconds) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    constexpr int Width = 24;
    const int filled = static_cast<int>(fraction * Width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(Width, '.');
    const double rate = seconds > 0 && trials >= startTrials
                            ? static_cast<double>(trials - startTrials) / seconds
                            : 0;
    char text[128];
    int n = std::snprintf(text, sizeof text, "[%s] %3d%%  %.1f M trials/s", bar.c_str(),
                          static_cast<int>(std::floor(fraction * 100)), rate / 1e6);
    const double left = SecondsLeft(fraction, startFraction, seconds);
    if (fraction < 1 && left >= 0) {
        std::snprintf(text + n, sizeof text - n, "  %.1f s left", left);
    }
    return text;
}

void ProgressMeter::Update(double fraction, std::uint64_t trials) {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        startFraction_ = fraction;
        startTrials_ = trials;
    }
    if (fraction < 1 && now - lastDraw_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stream_, "\r%s\033[K",
                 Line(fraction, startFraction_, trials, startTrials_, seconds).c_str());
    std::fflush(stream_);
    drawn_ = true;
}

} // namespace fondix::cli
