/*
 * Clamps raised fractions to 0..1 and keeps the highest, ignoring NaN and infinities, while
 * setValue takes any value, even a lower one.
 */
#include "app/choice/download_progress.hpp"

#include <algorithm>
#include <cmath>

namespace pelto::choice {

void DownloadProgress::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    emit valueChanged();
}

void DownloadProgress::raise(double fraction) {
    if (!std::isfinite(fraction)) return;
    setValue(std::max(value_, std::clamp(fraction, 0.0, 1.0)));
}

}  // namespace pelto::choice
