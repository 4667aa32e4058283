/*
 * Synthesises short sounds as complete WAV files held in a string. For most kinds, reactSound
 * fills in a Call, voice turns it into samples, and wav clamps and packs them behind a header. The
 * bleep skips voice and builds its samples directly. The seed feeds only the noise in voice, so
 * the bleep does not depend on it.
 */
#include "tools/packgen/sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/engine/rng.hpp"

namespace pelto::packgen {

namespace {

constexpr int kRate = 22050;

// Low byte first, the order WAV requires, whatever the byte order of the host.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The 36 counts the header bytes after the RIFF size field: 8 for the two tags, 4 + 16 for the
// format chunk and 8 for the data chunk's head. 100 samples give 200 data bytes and a RIFF size of
// 236.
std::string wav(const std::vector<double>& samples) {
    std::string out = "RIFF";
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double s : samples) {
        // Clamping comes first because summed harmonics can pass 1 and would not fit 16 bits after
        // scaling; full level becomes 30000, a little under the 32767 limit.
        const auto v = std::int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 30000));
        put16(out, std::uint16_t(v));
    }
    return out;
}

// A voiced call: a pitch contour with a few harmonics under an envelope.
struct Call {
    double seconds;
    double (*pitch)(double t);  // Hz over t in 0...1
    std::vector<double> harmonics;
    double attack, release;  // fractions of the length
    double roll = 0;         // depth of a rolled-r flutter at the start
    double breath = 0;       // share of noise
};

std::vector<double> voice(const Call& call, Rng& rng) {
    const int count = int(call.seconds * kRate);
    std::vector<double> samples(std::size_t(count), 0.0);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        // The phase is accumulated step by step because the pitch moves; computing it as pitch
        // times time would bend the contour and sound the wrong frequencies.
        phase += 2 * M_PI * call.pitch(t) / kRate;
        double s = 0;
        for (std::size_t h = 0; h < call.harmonics.size(); ++h) s += call.harmonics[h] * std::sin(phase * double(h + 1));
        s += call.breath * (rng.unit() * 2 - 1);
        // Linear fade in and out: attack 0.08 reaches full level at t = 0.08, and release 0.35
        // starts falling at t = 0.65. Both must be above zero, since they divide.
        double envelope = std::min(1.0, t / call.attack) * std::min(1.0, (1 - t) / call.release);
        envelope = std::clamp(envelope, 0.0, 1.0);
        // t * seconds is real time, so the flutter runs at 28 Hz whatever the call's length. A
        // roll of 0.6 swings the gain between 0.4 and 1.
        if (call.roll > 0 && t < 0.35) envelope *= 1 - call.roll * (0.5 + 0.5 * std::sin(2 * M_PI * 28 * t * call.seconds));
        samples[std::size_t(i)] = 0.7 * s * envelope;
    }
    return samples;
}

}  // namespace

std::string reactSound(Voice kind, std::uint64_t seed) {
    Rng rng(seed);
    switch (kind) {
        case Voice::chirp:
            return wav(voice({0.3, [](double t) { return 520 + 260 * std::sin(M_PI * std::min(1.0, t * 1.3)); }, {1, 0.45, 0.2, 0.08}, 0.08, 0.35, 0.6, 0.02}, rng));
        case Voice::yowl:
            return wav(voice({0.5, [](double t) { return 600 + 340 * std::sin(M_PI * t) - 120 * t; }, {1, 0.6, 0.35, 0.15, 0.06}, 0.12, 0.4, 0.0, 0.03}, rng));
        case Voice::purr:
            return wav(voice({0.34, [](double t) { return 380 + 140 * std::sin(M_PI * t); }, {1, 0.5, 0.25}, 0.1, 0.4, 0.8, 0.03}, rng));
        case Voice::woof:
            return wav(voice({0.24, [](double t) { return 230 - 90 * t; }, {1, 0.8, 0.55, 0.35, 0.2}, 0.04, 0.6, 0.0, 0.18}, rng));
        case Voice::bleep: {
            // two square-ish notes, like an old handheld
            std::vector<double> samples;
            for (double freq : {880.0, 1320.0}) {
                const int count = int(0.09 * kRate);
                for (int i = 0; i < count; ++i) {
                    const double t = double(i) / count;
                    const double square = std::sin(2 * M_PI * freq * i / kRate) >= 0 ? 1.0 : -1.0;
                    // Full level until the last quarter of the note, then a linear fade, so each
                    // note dies away before the next starts.
                    samples.push_back(0.28 * square * std::min(1.0, (1 - t) * 4));
                }
            }
            return wav(samples);
        }
    }
    return {};
}

}  // namespace pelto::packgen
