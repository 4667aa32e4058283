#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/packs/decoding_error.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/manifest_rules.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace fs = std::filesystem;

namespace {

// A manifest is a few kilobytes; anything past this is refused as a read error
// rather than pulled into memory.
constexpr std::size_t kMaxManifestBytes = 4u << 20;

std::string readManifestText(const fs::path& file) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::error_code status;
    if (std::filesystem::exists(file, status) && !std::filesystem::is_regular_file(file, status)) {
        throw fs::filesystem_error("manifest is not a regular file", file, std::make_error_code(std::errc::invalid_argument));
    }
    const std::unique_ptr<std::FILE, Closer> handle(std::fopen(file.c_str(), "rb"));
    if (!handle) throw fs::filesystem_error("cannot open manifest", file, std::error_code(errno, std::generic_category()));
    std::string text;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, handle.get());
        text.append(buffer, got);
        if (text.size() > kMaxManifestBytes) {
            throw fs::filesystem_error("manifest too large", file, std::make_error_code(std::errc::file_too_large));
        }
        if (got < sizeof buffer) break;
    }
    if (std::ferror(handle.get())) {
        throw fs::filesystem_error("cannot read manifest", file, std::make_error_code(std::errc::io_error));
    }
    return text;
}

// The clips whose images a variant needs: every state the pack paints (only the
// preview states for a preview), each with its alternates, then for a full pack
// the transition and turn clips.
std::vector<Manifest::State> clipsToCheck(const Manifest& manifest, bool preview) {
    std::vector<Manifest::State> clips;
    const auto addState = [&](PetState state) {
        const auto found = manifest.states.find(std::string(toString(state)));
        if (found == manifest.states.end()) return;
        const auto poses = found->second.poses();
        clips.insert(clips.end(), poses.begin(), poses.end());
    };
    if (preview) {
        for (const auto state : Pack::previewStates) addState(state);
        return clips;
    }
    for (const auto state : allCases<PetState>()) addState(state);
    for (const auto* clip : manifest.allClips()) clips.push_back(*clip);
    return clips;
}

// Every variant's clips need this many image probes; the variants multiply it.
void checkFrameCount(const Manifest& manifest, const std::vector<Manifest::State>& clips) {
    std::int64_t perVariant = 0;
    for (const auto& clip : clips) perVariant += clip.file ? 1 : clip.frames;
    if (perVariant * static_cast<std::int64_t>(manifest.variants.size()) > kMaxFrameChecks) {
        throw PackError::invalidVariants();
    }
}

// Clips and variants often share their images (alternates of one strip, paths
// without "{variant}"), so each distinct source is resolved, and each distinct
// image probed, once per load. Only successes are kept: a failure ends the load.
class FrameProbe {
public:
    explicit FrameProbe(const Pack& pack) : pack_(pack) {}

    const FrameSource& source(const Manifest::State& clip, const std::string& variantID) {
        // A sequence's source also depends on how many frames it takes.
        std::string key = clip.file ? "f" : "s" + std::to_string(clip.frames);
        key += ':';
        key += replacingVariant(clip.file ? *clip.file : clip.sequence.value_or(""), variantID);
        const auto found = sources_.find(key);
        if (found != sources_.end()) return found->second;
        return sources_.emplace(std::move(key), pack_.frameSource(clip, variantID)).first->second;
    }

    PixelSize size(const fs::path& file) {
        const auto found = sizes_.find(file.native());
        if (found != sizes_.end()) return found->second;
        return sizes_.emplace(file.native(), imagePixelSize(file)).first->second;
    }

private:
    const Pack& pack_;
    std::unordered_map<std::string, FrameSource> sources_;
    std::unordered_map<std::string, PixelSize> sizes_;
};

void checkFrames(FrameProbe& probe, const Manifest::State& clip, const std::string& variantID, PixelBudget& budget) {
    const std::int64_t width = clip.frameSize[0];
    const std::int64_t height = clip.frameSize[1];
    const FrameSource& source = probe.source(clip, variantID);
    if (const auto* strip = std::get_if<FrameSource::Strip>(&source.value)) {
        const PixelSize size = probe.size(strip->file);
        budget.spend(size, strip->file);
        if (size.width < clip.frames * width || size.height < height) throw PackError::stripTooSmall(strip->file);
        return;
    }
    for (const auto& file : std::get<FrameSource::Sequence>(source.value).files) {
        const PixelSize size = probe.size(file);
        budget.spend(size, file);
        if (size.width != width || size.height != height) throw PackError::wrongFrameSize(file);
    }
}

void checkReactEffect(const Pack& pack) {
    const auto& effect = *pack.manifest().reactEffect;
    validateEffect(effect);
    const fs::path file = pack.location(effect.file);
    const PixelSize size = imagePixelSize(file);
    if (!withinImageCaps(size)) throw PackError::unreadableImage(file);
    if (size.width < effect.frames * effect.frameSize[0] || size.height < effect.frameSize[1]) {
        throw PackError::stripTooSmall(file);
    }
}

void checkReactSound(const Pack& pack, const std::string& name) {
    const fs::path file = pack.location(name);
    std::error_code error;
    if (!fs::exists(file, error)) throw PackError::missingFile(file);
}

// What loading one folder entry gave: a pack, a failure, or neither for an
// entry without a manifest.
struct EntryOutcome {
    std::optional<Pack> pack;
    std::exception_ptr failure;
};

void loadEntry(const fs::path& entry, bool preview, EntryOutcome& outcome) {
    std::error_code missing;
    if (!fs::exists(entry / "manifest.json", missing)) return;
    try {
        outcome.pack.emplace(Pack::load(entry, preview));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
}

// Loads the entries side by side: a pack is mostly waiting on its files, and a
// folder may hold a thousand. Each outcome stays in its entry's place.
std::vector<EntryOutcome> loadEntries(const std::vector<fs::path>& entries, bool preview) {
    std::vector<EntryOutcome> outcomes(entries.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < entries.size(); i = next++) loadEntry(entries[i], preview, outcomes[i]);
    };
    const std::size_t wanted = std::min<std::size_t>(entries.size(), std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> workers;
        try {
            while (workers.size() + 1 < wanted) workers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads only make the load slower; this thread works too.
        }
        work();
    }
    return outcomes;
}

}  // namespace

Pack Pack::load(const fs::path& folder, bool preview) {
    auto manifest = std::make_shared<const Manifest>(Manifest::decode(readManifestText(folder / "manifest.json")));
    validateManifest(*manifest);
    const auto clips = clipsToCheck(*manifest, preview);
    checkFrameCount(*manifest, clips);
    const Pack pack(manifest, folder, preview);

    if (!preview && manifest->reactEffect) checkReactEffect(pack);
    if (!preview && manifest->sounds && manifest->sounds->react) checkReactSound(pack, *manifest->sounds->react);

    FrameProbe probe(pack);
    for (const auto& variant : manifest->variants) {
        PixelBudget budget;
        for (const auto& clip : clips) checkFrames(probe, clip, variant.id, budget);
    }
    return pack;
}

std::vector<Pack> loadPacks(const std::vector<fs::path>& folders, bool preview, const InvalidPackHandler& onInvalid) {
    std::vector<Pack> packs;
    std::unordered_set<std::string> ids;
    for (const auto& folder : folders) {
        std::vector<fs::path> entries;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            entries.push_back(it->path());
        }
        if (error) {
            // A missing folder is only empty; one that cannot be read hides packs the user has.
            if (error != std::errc::no_such_file_or_directory && onInvalid) {
                onInvalid(folder, fs::filesystem_error("cannot list the pack folder", folder, error));
            }
            continue;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
        // Merged in name order, so the packs kept and the reports given are
        // those of one entry after the other.
        auto outcomes = loadEntries(entries, preview);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (outcomes[i].pack) {
                if (ids.insert(outcomes[i].pack->id()).second) packs.push_back(std::move(*outcomes[i].pack));
            } else if (outcomes[i].failure) {
                try {
                    std::rethrow_exception(outcomes[i].failure);
                } catch (const std::exception& failure) {
                    if (onInvalid) onInvalid(entries[i], failure);
                }
            }
        }
    }
    return packs;
}

}  // namespace pelto
