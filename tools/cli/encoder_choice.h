// What the command line chooses of a video's encoding: the encoder, its pixel
// format and its settings in FFmpeg's own option names.
#ifndef ZUB_CLI_ENCODER_CHOICE_H
#define ZUB_CLI_ENCODER_CHOICE_H

#include <string>
#include <vector>

namespace zub::cli {

struct EncoderChoice {
    // One setting: the option as the command line spells it (for messages),
    // FFmpeg's name of it on the encoder, and its value.
    struct Setting {
        std::string option;
        std::string name;
        std::string value;
    };

    std::string encoder;            // -c:v: an FFmpeg encoder by name; empty: the container's own
    std::string pixelFormat;        // -pix_fmt: empty: the encoder's best for the pictures
    std::vector<Setting> settings;  // -crf, -preset, -b:v, -g

    bool Has(const std::string& name) const {
        for (const Setting& s : settings)
            if (s.name == name) return true;
        return false;
    }
};

}  // namespace zub::cli

#endif
