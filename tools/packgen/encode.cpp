/*
 * Turns images into PNG or JPEG bytes in memory, writes sets of files below a folder and hashes
 * bytes. Both encoders share encode(), which works on a memory buffer, so the bytes can be hashed
 * or compared before anything reaches the disk. Failures to encode or write are thrown as
 * runtime_error.
 */
#include "tools/packgen/encode.hpp"

#include <QBuffer>
#include <QImageWriter>

#include <cstddef>
#include <fstream>
#include <span>
#include <stdexcept>

#include "core/packs/sha256.hpp"

namespace pelto::packgen {

namespace {

std::string encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot encode " + std::string(format) + ": " + writer.errorString().toStdString());
    }
    // The length is passed along because image data contains zero bytes.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

// Quality 80 is zlib level 1: quick to write, and frames of flat colour still pack small.
std::string pngBytes(const QImage& image) { return encode(image, "png", 80); }

// JPEG stores no alpha channel, so the image is brought to plain RGB first.
std::string jpegBytes(const QImage& image, int quality) {
    return encode(image.convertToFormat(QImage::Format_RGB32), "jpg", quality);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // An existing file is replaced, and binary mode keeps the bytes unaltered.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Stops at the first failure; files written before it stay on disk.
void writeFiles(const std::filesystem::path& folder, const FileSet& files) {
    for (const auto& [relative, bytes] : files) writeFile(folder / relative, bytes);
}

std::string sha256Hex(const std::string& bytes) {
    Sha256 hash;
    hash.update(std::as_bytes(std::span(bytes.data(), bytes.size())));
    return pelto::sha256Hex(hash.finish());
}

}  // namespace pelto::packgen
