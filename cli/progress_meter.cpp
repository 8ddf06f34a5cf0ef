#include "progress_meter.h"

#include <algorithm>
#include <cmath>

namespace fondix::cli {

ProgressMeter::ProgressMeter(std::FILE* stream)
    : stream_(stream), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

ProgressMeter::~ProgressMeter() {
    if (drawn_) {
        std::fputs("\r\033[K", stream_);
        std::fflush(stream_);
    }
}

std::string ProgressMeter::Line(double fraction, long long trials, double seconds) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    constexpr int Width = 24;
    const int filled = static_cast<int>(fraction * Width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(Width, '.');
    const double rate = seconds > 0 ? trials / seconds : 0;
    char text[128];
    int n = std::snprintf(text, sizeof text, "[%s] %3d%%  %.1f M trials/s", bar.c_str(),
                          static_cast<int>(std::floor(fraction * 100)), rate / 1e6);
    if (fraction > 0 && fraction < 1) {
        std::snprintf(text + n, sizeof text - n, "  %.1f s left",
                      seconds * (1 - fraction) / fraction);
    }
    return text;
}

void ProgressMeter::Update(double fraction, long long trials) {
    const auto now = std::chrono::steady_clock::now();
    if (fraction < 1 && now - lastDraw_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stream_, "\r%s\033[K", Line(fraction, trials, seconds).c_str());
    std::fflush(stream_);
    drawn_ = true;
}

} // namespace fondix::cli
