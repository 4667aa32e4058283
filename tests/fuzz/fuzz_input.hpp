#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the fuzz targets share: the readers under test take files, so each
// input is written to a scratch folder that lives as long as the process.
namespace pelto::fuzz {

std::string_view text(const std::uint8_t* data, std::size_t size);

// A private folder, made on first use and removed at exit.
const std::filesystem::path& scratch();

// Writes the bytes to `file`, replacing what was there.
void write(const std::filesystem::path& file, std::string_view bytes);

// Writes an opaque 8-bit RGBA PNG of one colour.
void writePng(const std::filesystem::path& file, int width, int height);

}  // namespace pelto::fuzz
