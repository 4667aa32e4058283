#pragma once

#include <QImage>

#include <filesystem>
#include <map>
#include <string>

namespace pelto::packgen {

// Encoders with every setting fixed, so the same image gives the same bytes.
std::string pngBytes(const QImage& image);
std::string jpegBytes(const QImage& image, int quality = 90);

// Files by their path relative to some folder, in sorted order.
using FileSet = std::map<std::string, std::string>;

// Writes every file below the folder, creating folders as needed; throws on
// failure.
void writeFiles(const std::filesystem::path& folder, const FileSet& files);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string& bytes);

}  // namespace pelto::packgen
