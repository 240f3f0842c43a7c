// A writer for FastTracker 2 extended modules (.xm, version 1.04).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata::xm {

constexpr uint8_t KEY_OFF = 97;

struct Cell {
    uint8_t note = 0;        // 1..96 (1 = C-0, 49 = C-4), KEY_OFF, 0 none
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume column byte (0x10 + 0..64 sets the volume), 0 none
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channels, row-major
    Pattern(int r, int channels) : rows(r), cells(size_t(r) * channels) {}
};

struct EnvelopePoint {
    uint16_t tick;
    uint16_t value;  // 0..64
};

struct Sample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t loopStart = 0, loopLength = 0;  // in samples; loopLength 0: no loop
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct Instrument {
    std::string name;
    Sample sample;  // one sample over the whole keyboard
    std::vector<EnvelopePoint> volumeEnvelope;  // empty: no envelope
    int sustainPoint = -1;
    uint16_t fadeout = 0;
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;
    int bpm = 125;
    int restart = 0;
    std::vector<uint8_t> order;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::vector<uint8_t> encode(const Module& m);

// Relative note and finetune for a sample recorded at `rate` Hz whose own pitch is
// `pitch` Hz, so that note C-4 sounds middle C (261.63 Hz) and every note its own pitch.
void tuneSample(Sample& s, double rate, double pitch);

}  // namespace mkdata::xm
