// The music: a calm piece of about a minute with instruments synthesised here, looping
// back to its start, and the click of two balls.
#include "music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "geometry.h"
#include "xm.h"

namespace mkdata {

namespace {

constexpr double RATE = 44100;
constexpr double TWO_PI = 6.283185307179586;

std::vector<int16_t> toPcm(const std::vector<double>& v, double peak) {
    double m = 1e-9;
    for (double x : v) m = std::max(m, std::fabs(x));
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = int16_t(std::lround(v[i] / m * peak * 32767));
    return out;
}

// A soft electric piano: two-operator FM with a short bell-like tine at the attack.
std::vector<double> electricPiano(double f, double seconds, double bell) {
    size_t n = size_t(seconds * RATE);
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        double t = i / RATE;
        double index = 1.6 * std::exp(-t / 0.32) + 0.22;
        double body = std::sin(TWO_PI * f * t + index * std::sin(TWO_PI * f * t));
        double tine = bell * std::sin(TWO_PI * f * 7.0 * t) * std::exp(-t / 0.06);
        double second = 0.18 * std::sin(TWO_PI * f * 2 * t) * std::exp(-t / 0.5);
        double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.85);
        double tail = std::min(1.0, (seconds - t) / 0.25);  // ends at silence
        v[i] = (body + tine + second) * env * tail;
    }
    return v;
}

// A warm pad of slightly detuned saw-like voices. Every partial makes a whole number of
// cycles in the one-second loop, so the loop has no seam.
std::vector<double> pad(int cycles) {
    size_t n = size_t(RATE);
    std::vector<double> v(n, 0.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> phase(0, TWO_PI);
    for (int voice : {-1, 0, 1}) {
        for (int k = 1; k <= 24; ++k) {
            double a = (1.0 / k) * std::exp(-k / 5.0) * (voice == 0 ? 1.0 : 0.8);
            double ph = phase(rng);
            double c = double(k * (cycles + voice));
            for (size_t i = 0; i < n; ++i) v[i] += a * std::sin(TWO_PI * c * i / n + ph);
        }
    }
    // A gentle shimmer, also periodic in the loop.
    for (size_t i = 0; i < n; ++i) v[i] *= 0.9 + 0.1 * std::sin(TWO_PI * 2.0 * i / n);
    return v;
}

// A round bass: a bright pluck decaying into a steady tone whose last part loops over
// whole periods.
std::vector<double> bass(int period, size_t attack, size_t loopPeriods) {
    size_t n = attack + size_t(period) * loopPeriods;
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        double t = i / RATE;
        double x = double(i % period) / period;
        double steady = std::sin(TWO_PI * x) + 0.32 * std::sin(TWO_PI * 2 * x) + 0.1 * std::sin(TWO_PI * 3 * x);
        double fade = i < attack ? 0.5 * (1 + std::cos(3.14159265358979 * i / attack)) : 0.0;
        double pluck = fade * (0.35 * std::sin(TWO_PI * 4 * x) + 0.2 * std::sin(TWO_PI * 5 * x) +
                               0.12 * std::sin(TWO_PI * 7 * x));
        v[i] = (steady + pluck) * std::min(1.0, t / 0.004);
    }
    return v;
}

std::vector<double> hat() {
    size_t n = size_t(0.09 * RATE);
    std::vector<double> v(n);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-1, 1);
    double prev = 0, lp = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / RATE;
        double x = noise(rng);
        double hp = x - prev;  // tilt towards the highs
        prev = x;
        lp += 0.6 * (hp - lp);
        v[i] = lp * std::exp(-t / 0.016);
    }
    return v;
}

std::vector<double> kick() {
    size_t n = size_t(0.45 * RATE);
    std::vector<double> v(n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / RATE;
        double f = 46 + 70 * std::exp(-t / 0.035);
        ph += TWO_PI * f / RATE;
        v[i] = std::sin(ph) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
    }
    return v;
}

std::vector<double> rim() {
    size_t n = size_t(0.18 * RATE);
    std::vector<double> v(n);
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> noise(-1, 1);
    double b1 = 0, b2 = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / RATE;
        // Band of noise around 2.5 kHz, like a brush on a snare, and a short wooden tone.
        double x = noise(rng);
        b1 += 0.35 * (x - b1);
        b2 += 0.35 * (b1 - b2);
        double band = b1 - b2;
        double tone = 0.5 * std::sin(TWO_PI * 420 * t) * std::exp(-t / 0.015);
        v[i] = (band * std::exp(-t / 0.05) + tone) * std::min(1.0, t / 0.001);
    }
    return v;
}

// ---- The piece ----

struct Chord {
    int voices[4];
    int root;
};
const Chord FMAJ7{{53, 57, 60, 64}, 41}, EM7{{52, 55, 59, 62}, 40}, DM7{{50, 53, 57, 60}, 38},
    CMAJ7{{48, 52, 55, 59}, 36}, AM7{{52, 55, 57, 60}, 45}, G7SUS{{50, 53, 55, 60}, 43},
    G6{{50, 55, 59, 64}, 43};

struct Note {
    int row, midi, length;
};

constexpr int ROWS = 64, BARS = 4, ROWS_PER_BAR = 16, PATTERNS = 6, CHANNELS = 16;
constexpr int TOTAL = ROWS * PATTERNS;

// Channels.
constexpr int PAD_A = 0, PAD_B = 4, ARP = 8, MELODY = 11, BASS = 13, HAT = 14, KICK = 15;
// Instruments.
constexpr int I_PIANO = 1, I_PAD = 2, I_BASS = 3, I_HAT = 4, I_KICK = 5, I_RIM = 6, I_BELL = 7;

uint8_t xmNote(int midi) { return uint8_t(midi - 11); }  // C-4 (49) is middle C (60)
// Volumes below are written for balance; the whole mix is raised by this much, keeping
// the loudest moments well under full scale.
constexpr double MIX_GAIN = 1.45;
uint8_t vol(int v) { return uint8_t(0x10 + std::min(64, int(std::lround(v * MIX_GAIN)))); }

class Song {
public:
    std::vector<xm::Cell> grid = std::vector<xm::Cell>(size_t(TOTAL) * CHANNELS);

    xm::Cell& at(int row, int ch) { return grid[size_t(((row % TOTAL) + TOTAL) % TOTAL) * CHANNELS + ch]; }
    void note(int row, int ch, int midi, int instrument, int volume, int pan = -1) {
        xm::Cell& c = at(row, ch);
        c.note = xmNote(midi);
        c.instrument = uint8_t(instrument);
        c.volume = vol(volume);
        if (pan >= 0) {
            c.effect = 0x08;
            c.param = uint8_t(pan);
        }
    }
    void keyOff(int row, int ch) {
        xm::Cell& c = at(row, ch);
        if (c.note == 0) c.note = xm::KEY_OFF;
    }
};

}  // namespace

std::vector<uint8_t> makeMusic() {
    xm::Module m;
    m.name = "fantasy";
    m.channels = CHANNELS;
    m.speed = 6;
    m.bpm = 90;
    m.restart = 0;

    // Instruments.
    auto add = [&](const char* name, std::vector<double> wave, double pitch, double peak) {
        xm::Instrument in;
        in.name = name;
        in.sample.name = name;
        in.sample.data = toPcm(wave, peak);
        xm::tuneSample(in.sample, RATE, pitch);
        m.instruments.push_back(in);
        return &m.instruments.back();
    };
    {
        auto* p = add("soft piano", electricPiano(261.6256, 2.6, 0.25), 261.6256, 0.9);
        p->volumeEnvelope = {{0, 64}, {2, 64}};
        p->sustainPoint = 1;
        p->fadeout = 0x180;
    }
    {
        const int cycles = 131;  // one-second loop, about C-3
        auto* p = add("warm pad", pad(cycles), cycles, 0.9);
        p->sample.loopStart = 0;
        p->sample.loopLength = uint32_t(p->sample.data.size());
        p->volumeEnvelope = {{0, 0}, {26, 64}, {70, 54}};
        p->sustainPoint = 2;
        p->fadeout = 0xA0;
        p->vibratoType = 0;
        p->vibratoSweep = 60;
        p->vibratoDepth = 2;
        p->vibratoRate = 3;
    }
    {
        const int period = 674;  // 65.43 Hz at 44.1 kHz, about C-2
        const size_t attack = size_t(0.25 * RATE), periods = 40;
        auto* p = add("round bass", bass(period, attack, periods), RATE / period, 0.9);
        p->sample.loopStart = uint32_t(attack);
        p->sample.loopLength = uint32_t(period * periods);
        p->volumeEnvelope = {{0, 64}, {24, 50}, {80, 36}};
        p->sustainPoint = 2;
        p->fadeout = 0x400;
    }
    // Percussion plays at its recorded rate on C-4.
    add("brush hat", hat(), 261.6256, 0.8)->sample.panning = 0xA8;
    add("soft kick", kick(), 261.6256, 0.9);
    add("brush", rim(), 261.6256, 0.8)->sample.panning = 0x68;
    {
        auto* p = add("music box", electricPiano(523.2511, 1.8, 0.6), 523.2511, 0.9);
        p->volumeEnvelope = {{0, 64}, {2, 64}};
        p->sustainPoint = 1;
        p->fadeout = 0x200;
    }

    // Harmony: one chord a bar.
    const Chord* chords[PATTERNS][BARS] = {
        {&FMAJ7, &EM7, &DM7, &CMAJ7}, {&FMAJ7, &EM7, &DM7, &CMAJ7}, {&AM7, &DM7, &G7SUS, &CMAJ7},
        {&FMAJ7, &G6, &EM7, &AM7},    {&FMAJ7, &EM7, &DM7, &CMAJ7}, {&DM7, &EM7, &FMAJ7, &G7SUS}};
    // Melody per pattern (row, note, length in rows); the intro has none.
    const std::vector<Note> melodies[PATTERNS] = {
        {},
        {{0, 69, 6}, {6, 67, 2}, {8, 69, 4}, {12, 72, 4}, {16, 71, 8}, {24, 67, 4}, {28, 64, 4},
         {32, 65, 6}, {38, 64, 2}, {40, 62, 4}, {44, 65, 2}, {46, 69, 2}, {48, 67, 12}, {60, 64, 4}},
        {{0, 76, 4}, {4, 74, 2}, {6, 72, 2}, {8, 69, 8}, {16, 65, 4}, {20, 69, 4}, {24, 72, 4},
         {28, 74, 4}, {32, 72, 6}, {38, 74, 2}, {40, 67, 8}, {48, 64, 4}, {52, 67, 4}, {56, 71, 8}},
        {{0, 72, 4}, {4, 69, 4}, {8, 65, 4}, {12, 69, 4}, {16, 71, 6}, {22, 74, 2}, {24, 76, 8},
         {32, 74, 4}, {36, 71, 4}, {40, 67, 4}, {44, 71, 4}, {48, 72, 8}, {56, 69, 8}},
        {{0, 72, 6}, {6, 69, 2}, {8, 72, 4}, {12, 76, 4}, {16, 74, 8}, {24, 71, 4}, {28, 67, 4},
         {32, 69, 6}, {38, 67, 2}, {40, 65, 4}, {44, 69, 4}, {48, 67, 8}, {56, 64, 4}, {60, 62, 4}},
        {{0, 65, 4}, {4, 69, 4}, {8, 74, 8}, {16, 71, 4}, {20, 74, 4}, {24, 76, 8}, {32, 72, 8},
         {40, 69, 8}, {48, 67, 16}},
    };

    Song song;
    const int padPan[4] = {0x50, 0x74, 0x8C, 0xB0};
    const int arpRows[6] = {0, 3, 6, 8, 11, 14};
    const int arpTones[6] = {0, 2, 1, 3, 2, 1};
    int arpChannel = 0, melodyChannel = 0;
    for (int p = 0; p < PATTERNS; ++p) {
        for (int b = 0; b < BARS; ++b) {
            const Chord& c = *chords[p][b];
            const int row = p * ROWS + b * ROWS_PER_BAR;
            const int index = p * BARS + b;
            // Pads alternate between two banks so each chord's release overlaps the next.
            const int bank = index % 2 ? PAD_B : PAD_A, other = index % 2 ? PAD_A : PAD_B;
            for (int v = 0; v < 4; ++v) {
                song.note(row, bank + v, c.voices[v], I_PAD, 22, padPan[v]);
                song.keyOff(row, other + v);
            }
            // Music-box arpeggio two octaves up, softer in the intro's first bars.
            for (int i = 0; i < 6; ++i) {
                int volume = (p == 0 && b < 2) ? 10 + 2 * i : 15 + (i == 0 ? 5 : 0);
                song.note(row + arpRows[i], ARP + arpChannel, c.voices[arpTones[i]] + 24, I_BELL, volume,
                          arpChannel % 2 ? 0xA0 : 0x60);
                arpChannel = (arpChannel + 1) % 3;
            }
            if (p == 0) continue;
            // Bass: root, fifth, octave.
            song.note(row, BASS, c.root, I_BASS, 44);
            song.note(row + 8, BASS, c.root + 7, I_BASS, 34);
            song.note(row + 12, BASS, c.root + 12, I_BASS, 26);
            // Light percussion, thinning out in the last bar before the loop.
            const bool last = p == PATTERNS - 1 && b == BARS - 1;
            song.note(row, KICK, 60, I_KICK, 40);
            if (!last) {
                song.note(row + 10, KICK, 60, I_KICK, 24);
                for (int h : {2, 6, 10, 14}) song.note(row + h, HAT, 60, I_HAT, 16);
                if (p >= 2 && p <= 4)
                    for (int r : {4, 12}) song.note(row + r, HAT, 60, I_RIM, 22);
            }
        }
        for (const Note& n : melodies[p]) {
            const int row = p * ROWS + n.row;
            // A player's touch: bar downbeats a little stronger, off-beats softer.
            const int touch = n.row % 16 == 0 ? 46 : n.row % 4 == 0 ? 42 : 36;
            song.note(row, MELODY + melodyChannel, n.midi, I_PIANO, touch, 0x90);
            song.keyOff(row + n.length, MELODY + melodyChannel);
            melodyChannel ^= 1;
        }
    }
    // The intro has no bass: the last bar's bass note stops where the piece starts over.
    song.keyOff(0, BASS);
    // The last row jumps back to the start; the order's end would too.
    xm::Cell& jump = song.at(TOTAL - 1, KICK);
    jump.effect = 0x0B;
    jump.param = 0;

    for (int p = 0; p < PATTERNS; ++p) {
        xm::Pattern pat(ROWS, CHANNELS);
        for (int r = 0; r < ROWS; ++r)
            for (int ch = 0; ch < CHANNELS; ++ch) pat.cells[size_t(r) * CHANNELS + ch] = song.at(p * ROWS + r, ch);
        m.patterns.push_back(pat);
        m.order.push_back(uint8_t(p));
    }
    return xm::encode(m);
}

std::vector<uint8_t> makeHitSound() {
    // Two hard balls: a bright knock of a few damped modes, gone within tens of
    // milliseconds.
    const int rate = 44100;
    const size_t n = size_t(0.07 * rate);
    std::vector<double> v(n);
    const double modes[][3] = {{2350, 1.0, 0.009}, {3900, 0.6, 0.006}, {5600, 0.4, 0.004},
                               {8100, 0.25, 0.0025}, {1150, 0.3, 0.012}};
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate, s = 0;
        for (const auto& m : modes) s += m[1] * std::sin(TWO_PI * m[0] * t) * std::exp(-t / m[2]);
        s += 0.8 * noise(rng) * std::exp(-t / 0.0006);
        double tail = std::min(1.0, (0.07 - t) / 0.01);
        v[i] = s * std::min(1.0, t / 0.0002) * tail;
    }
    // Headroom for the music and for several clicks at once in the mixer.
    std::vector<int16_t> pcm = toPcm(v, 0.7);

    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(x >> (8 * i)));
    };
    auto u16 = [&](uint16_t x) {
        out.push_back(uint8_t(x));
        out.push_back(uint8_t(x >> 8));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(s[i]));
    };
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : pcm) u16(uint16_t(s));
    return out;
}

}  // namespace mkdata
