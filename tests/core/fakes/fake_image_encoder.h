#pragma once
// The encoders as a record of what they were given, answering with made-up bytes (or
// nothing, when a test makes them fail), and of the hourglass.
#include <optional>

#include "platform/image_encoder.h"

namespace lumvex::test {

struct FakeImageEncoder : ImageEncoder {
    struct Call {
        bool indexed = false;
        Raster image;           // encode
        IndexedRaster palette;  // encodeIndexed
        EncoderSettings settings;
    };
    std::vector<Call> calls;
    bool fail = false;
    bool busy = false;    // the hourglass now
    int busyShown = 0;    // how often it was put up
    bool busyWhileEncoding = false;
    // What the GIF encoder gives; none: the made-up bytes of the others.
    std::optional<std::vector<std::uint8_t>> gifAnswer = MinimalGif();

    std::vector<std::uint8_t> encode(const Raster& image, const EncoderSettings& settings) override {
        calls.push_back({false, image, {}, settings});
        return Answer();
    }
    std::vector<std::uint8_t> encodeIndexed(const IndexedRaster& image, const EncoderSettings& settings) override {
        calls.push_back({true, {}, image, settings});
        const std::vector<std::uint8_t> answer = Answer();
        return answer.empty() || !gifAnswer ? answer : *gifAnswer;
    }
    void showBusy(bool on) override {
        busy = on;
        if (on) ++busyShown;
    }

    // A GIF file of one 1 x 1 image and no colour table or extension.
    static std::vector<std::uint8_t> MinimalGif() {
        return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,       // header, screen
                0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,  // image, its data
                0x3B};
    }

    // What a successful encoding gives: the clsid's text, so a test can tell encoders apart.
    static std::vector<std::uint8_t> BytesFor(const EncoderSettings& s) { return {s.encoderClsid.begin(), s.encoderClsid.end()}; }

private:
    std::vector<std::uint8_t> Answer() {
        busyWhileEncoding = busy;
        if (fail) return {};
        return BytesFor(calls.back().settings);
    }
};

}  // namespace lumvex::test
