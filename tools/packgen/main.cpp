// packgen paints the characters, prop pictures and backdrops that ship with
// Pelto, with the preview pack and the pack-server tree it installs from.
// The output depends on the seed alone: every run writes the same bytes.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "core/base/enum_names.hpp"
#include "core/packs/prop_art_item.hpp"
#include "tools/packgen/contact_sheet.hpp"
#include "tools/packgen/encode.hpp"
#include "tools/packgen/pack_design.hpp"
#include "tools/packgen/pack_writer.hpp"
#include "tools/packgen/pictures.hpp"
#include "tools/packgen/poses.hpp"
#include "tools/packgen/props.hpp"

namespace fs = std::filesystem;
using namespace pelto;
using namespace pelto::packgen;

namespace {

constexpr const char* kUsage =
    "usage: packgen [--seed N] [--share DIR] [--test-share DIR] [--contact-sheet FILE]\n"
    "  --share DIR          write Packs/, Previews/, Props/, pack-server/ and Welcome.jpg into DIR\n"
    "  --test-share DIR     write only Previews/ and pack-server/ into DIR\n"
    "  --contact-sheet FILE write one PNG showing every clip of every pack\n";

// The small installed pack that the pack server offers as well.
constexpr const char* kServedInstalledPack = "pixel-cats";

void replaceFolder(const fs::path& folder, const FileSet& files) {
    fs::remove_all(folder);
    writeFiles(folder, files);
}

// The pack-server layout: <id>/index.json naming every file with its size and
// digest, and <id>/files/<sha256> holding the bytes.
void publish(const fs::path& server, const std::string& id, const FileSet& files) {
    const fs::path root = server / id;
    fs::remove_all(root);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [path, bytes] : files) {
        const std::string digest = sha256Hex(bytes);
        list.push_back({{"path", path}, {"size", bytes.size()}, {"sha256", digest}});
        writeFile(root / "files" / digest, bytes);
    }
    const nlohmann::ordered_json index = {{"id", id}, {"files", list}};
    writeFile(root / "index.json", index.dump(2) + "\n");
}

// Every output of one run, made together so all of it shares the worker threads.
struct Plan {
    std::vector<std::pair<fs::path, std::string>> targets;  // folder and path in it
    std::vector<std::function<std::string()>> jobs;

    void add(const fs::path& folder, std::string path, std::function<std::string()> make) {
        targets.emplace_back(folder, std::move(path));
        jobs.push_back(std::move(make));
    }
};

std::map<fs::path, FileSet> run(const Plan& plan) {
    const auto results = runAll(plan.jobs);
    std::map<fs::path, FileSet> folders;
    for (std::size_t i = 0; i < results.size(); ++i) folders[plan.targets[i].first][plan.targets[i].second] = results[i];
    return folders;
}

void generate(const fs::path& share, const fs::path& testShare, std::uint64_t seed, const Repertoire& repertoire) {
    const auto packs = bundledPacks(seed);
    const PackDesign offered = downloadablePack(seed);
    Plan plan;
    const fs::path offeredFull = "full:" + offered.id;
    for (const PackDesign& pack : packs) {
        // without a share folder only the installed pack the server offers is needed
        if (share.empty() && pack.id != kServedInstalledPack) continue;
        for (auto& job : packJobs(pack, repertoire, seed)) plan.add(share / "Packs" / pack.id, job.path, job.make);
    }
    for (auto& job : packJobs(offered, repertoire, seed)) plan.add(offeredFull, job.path, job.make);
    if (!share.empty()) {
        for (auto [style, name] : {std::pair{PropStyle::smooth, "realistic"}, std::pair{PropStyle::pixel, "pixel"}}) {
            for (PropArtItem item : allCases<PropArtItem>()) {
                if (hasBuiltInDrawing(item)) continue;
                plan.add(share / "Props" / name, std::string(toString(item)) + ".png", [item, style = style] { return pngBytes(propPicture(item, style)); });
            }
        }
        plan.add(share, "Welcome.jpg", [seed] { return jpegBytes(welcomeBackdrop(seed), 86); });
    }
    auto folders = run(plan);
    if (!share.empty()) {
        for (const PackDesign& pack : packs) replaceFolder(share / "Packs" / pack.id, folders[share / "Packs" / pack.id]);
        for (const char* style : {"realistic", "pixel"}) replaceFolder(share / "Props" / style, folders[share / "Props" / style]);
        writeFiles(share, folders[share]);
    }
    // The shipped folder offers the preview pack for download from its own
    // pack-server tree, so choosing it installs offline through the real
    // downloader; the tests' folder holds the same two trees.
    const FileSet& full = folders[offeredFull];
    FileSet preview;
    for (const auto& [path, bytes] : full) {
        if (isPreviewFile(path)) preview[path] = bytes;
    }
    for (const fs::path& root : {share, testShare}) {
        if (root.empty()) continue;
        replaceFolder(root / "Previews" / offered.id, preview);
        const fs::path server = root / "pack-server";
        publish(server, offered.id, full);
        // an installed pack too, so a pack already installed can be replaced
        publish(server, kServedInstalledPack, folders[share / "Packs" / kServedInstalledPack]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    fs::path share, testShare, contact;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            seed = std::stoull(argv[++i]);
        } else if (arg == "--share" && hasValue) {
            share = argv[++i];
        } else if (arg == "--test-share" && hasValue) {
            testShare = argv[++i];
        } else if (arg == "--contact-sheet" && hasValue) {
            contact = argv[++i];
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (share.empty() && testShare.empty() && contact.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const Repertoire repertoire = pelto::packgen::repertoire();
        if (!share.empty() || !testShare.empty()) generate(share, testShare, seed, repertoire);
        if (!contact.empty()) {
            auto packs = bundledPacks(seed);
            packs.push_back(downloadablePack(seed));
            writeFile(contact, pngBytes(contactSheet(packs, repertoire)));
        }
    } catch (const std::exception& error) {
        std::cerr << "packgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
