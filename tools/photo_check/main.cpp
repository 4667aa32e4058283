// pelto-photo-check FILE...: reads each photo as the character picker does and
// prints what it found, one line per file:
//   <file>: <W>x<H> cat #rrggbb ...   (W x H the picture analysed)
//   <file>: <W>x<H> notACatOrDog
//   <file>: unreadable
//   <file>: error <text>              (the recogniser failed; the run stops, non-zero)
// A control character or backslash in a file name is printed as \xHH, so each
// file keeps to its one line; other bytes are printed as they are.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/choice/cat_face_detector.hpp"
#include "app/choice/photo_analyzer.hpp"
#include "app/choice/photo_thumbnail.hpp"
#include "core/base/enum_names.hpp"

namespace {

std::string lowerHex(pelto::RGB color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
    return text;
}

std::string printable(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pelto-photo-check FILE...\n");
        return 2;
    }
    const auto cascades = pelto::choice::cascadeFolder();
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path file = argv[i];
        std::string line = printable(file.string()) + ":";
        try {
            const pelto::Bitmap thumbnail = pelto::choice::photoThumbnail(file);
            line += " " + std::to_string(thumbnail.width()) + "x" + std::to_string(thumbnail.height());
            const pelto::PhotoAnalysis analysis = pelto::choice::analyzeThumbnail(thumbnail, cascades);
            line += " " + std::string(pelto::toString(analysis.species));
            for (const pelto::RGB& color : analysis.colors) line += " " + lowerHex(color);
        } catch (const pelto::PhotoError& error) {
            line += std::string(" ") + error.what();
        } catch (const std::exception& error) {
            std::printf("%s: error %s\n", printable(file.string()).c_str(), error.what());
            return 1;
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
