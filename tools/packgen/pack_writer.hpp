#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/packgen/encode.hpp"
#include "tools/packgen/pack_design.hpp"
#include "tools/packgen/poses.hpp"

namespace pelto::packgen {

// The manifest.json of a pack: every state, alternate, transition and the turn
// of the repertoire, with one folder of frames per variant.
nlohmann::ordered_json manifestOf(const PackDesign& design, const Repertoire& repertoire);

// One file to make: its path inside its folder and the work that gives its bytes.
struct FileJob {
    std::string path;
    std::function<std::string()> make;
};

// Every file of a pack, by its path inside the pack folder.
std::vector<FileJob> packJobs(const PackDesign& design, const Repertoire& repertoire, std::uint64_t seed);

// Whether a file of a full pack belongs in its preview as well: a preview keeps
// the whole manifest and the photo but only the frames of the preview states.
bool isPreviewFile(const std::string& path);

// Runs the jobs on a few threads and returns their results in job order, so the
// output never depends on which thread finished first. The first failure is
// rethrown once every thread has stopped.
std::vector<std::string> runAll(const std::vector<std::function<std::string()>>& jobs);

}  // namespace pelto::packgen
