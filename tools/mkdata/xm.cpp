/*
 * Turns a module description into the bytes of an XM file. encode appends the header, the order
 * table, the packed patterns and then each instrument with its sample to one growing buffer, so
 * the order of the calls is the file layout. Multi-byte values go out low byte first whatever the
 * host's byte order. tuneSample has to run on a sample before encoding, as encode only copies the
 * tuning fields.
 */
#include "xm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mkdata::xm {

namespace {

struct Out {
    std::vector<uint8_t> b;
    void u8(int v) { b.push_back(uint8_t(v)); }
    void u16(int v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    // Fills exactly n bytes: short text is padded with zeros, long text is cut with no terminator.
    void text(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) u8(i < s.size() ? s[i] : 0);
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
};

// The high bit marks a packed cell and the low five bits tell which fields follow, so an empty
// cell costs one byte. Note 49 with instrument 1 alone becomes 0x83, 49, 1. The unpacked form
// relies on notes staying below 0x80.
void packCell(Out& o, const Cell& c) {
    uint8_t flags = 0x80;
    if (c.note) flags |= 1;
    if (c.instrument) flags |= 2;
    if (c.volume) flags |= 4;
    if (c.effect) flags |= 8;
    if (c.param) flags |= 16;
    if (flags == 0x9F) {  // everything present: the plain five bytes are as short
        o.u8(c.note);
        o.u8(c.instrument);
        o.u8(c.volume);
        o.u8(c.effect);
        o.u8(c.param);
        return;
    }
    o.u8(flags);
    if (c.note) o.u8(c.note);
    if (c.instrument) o.u8(c.instrument);
    if (c.volume) o.u8(c.volume);
    if (c.effect) o.u8(c.effect);
    if (c.param) o.u8(c.param);
}

}  // namespace

std::vector<uint8_t> encode(const Module& m) {
    Out o;
    o.text("Extended Module: ", 17);
    o.text(m.name, 20);
    o.u8(0x1A);
    o.text("mkdata", 20);
    o.u16(0x0104);
    // 4 bytes for this field, 16 for the eight words below and 256 for the order table.
    o.u32(276);  // header size from this field on, order table included
    o.u16(int(m.order.size()));
    o.u16(m.restart);
    o.u16(m.channels);
    o.u16(int(m.patterns.size()));
    o.u16(int(m.instruments.size()));
    o.u16(1);  // linear frequency table
    o.u16(m.speed);
    o.u16(m.bpm);
    for (int i = 0; i < 256; ++i) o.u8(i < int(m.order.size()) ? m.order[i] : 0);

    for (const Pattern& p : m.patterns) {
        // Packed separately because the size must precede the data.
        Out data;
        for (const Cell& c : p.cells) packCell(data, c);
        o.u32(9);
        o.u8(0);
        o.u16(p.rows);
        o.u16(int(data.b.size()));
        o.b.insert(o.b.end(), data.b.begin(), data.b.end());
    }

    for (const Instrument& in : m.instruments) {
        const size_t start = o.b.size();
        o.u32(263);
        o.text(in.name, 22);
        o.u8(0);
        o.u16(1);
        o.u32(40);
        o.zeros(96);  // every note plays sample 0
        for (int i = 0; i < 12; ++i) {
            EnvelopePoint p = i < int(in.volumeEnvelope.size()) ? in.volumeEnvelope[i] : EnvelopePoint{0, 0};
            o.u16(p.tick);
            o.u16(p.value);
        }
        o.zeros(48);  // no panning envelope
        o.u8(int(in.volumeEnvelope.size()));
        o.u8(0);
        o.u8(std::max(0, in.sustainPoint));
        o.u8(0);
        o.u8(0);
        o.u8(0);
        o.u8(0);
        o.u8(0);
        int type = in.volumeEnvelope.empty() ? 0 : 1;
        // A negative sustain point is stored as 0, so only this bit tells it from a real point 0.
        if (type && in.sustainPoint >= 0) type |= 2;
        o.u8(type);
        o.u8(0);
        o.u8(in.vibratoType);
        o.u8(in.vibratoSweep);
        o.u8(in.vibratoDepth);
        o.u8(in.vibratoRate);
        o.u16(in.fadeout);
        // The fields above take 241 bytes, leaving 22; past 263 the unsigned subtraction would
        // wrap.
        o.zeros(263 - (o.b.size() - start));

        const Sample& s = in.sample;
        // Lengths are in bytes, two per sample value.
        o.u32(uint32_t(s.data.size() * 2));
        o.u32(s.loopStart * 2);
        o.u32(s.loopLength * 2);
        o.u8(s.volume);
        o.u8(uint8_t(s.finetune));
        o.u8((s.loopLength ? 1 : 0) | 0x10);  // forward loop, 16-bit
        o.u8(s.panning);
        o.u8(uint8_t(s.relativeNote));
        o.u8(0);
        o.text(s.name, 22);
        int16_t prev = 0;
        for (int16_t v : s.data) {  // stored as differences
            // The difference may wrap: -30000 to 30000 stores -5536, and a 16-bit running sum
            // wraps back to 30000.
            o.u16(uint16_t(int16_t(v - prev)));
            prev = v;
        }
    }
    return o.b;
}

void tuneSample(Sample& s, double rate, double pitch) {
    // C-4 with relative note 0 and finetune 0 plays at 8363 Hz.
    double wanted = rate * 261.6256 / pitch;
    // For 44100 Hz at pitch 261.6256 this is about 28.78, giving relative note 29 and finetune
    // -28.
    double semis = 12 * std::log2(wanted / 8363.0);
    int rel = int(std::lround(semis));
    int fine = int(std::lround((semis - rel) * 128));
    s.relativeNote = int8_t(std::clamp(rel, -96, 95));
    s.finetune = int8_t(std::clamp(fine, -128, 127));
}

}  // namespace mkdata::xm
