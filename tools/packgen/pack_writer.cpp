/*
 * Turns a PackDesign and its Repertoire into the files of a pack. packJobs lists each file as a
 * path plus a function that makes its bytes, the manifest among them, and runAll carries out such
 * functions on several threads. The manifest and the job list share the same clip names and the
 * same test for frame sequences, which keeps the described paths and the written paths in step.
 * isPreviewFile then tells from a path alone whether the file also belongs in the preview.
 */
#include "tools/packgen/pack_writer.hpp"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "core/base/enum_names.hpp"
#include "tools/packgen/encode.hpp"
#include "tools/packgen/pictures.hpp"
#include "tools/packgen/sound.hpp"

namespace pelto::packgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<PetState, 4> kPreviewStates{PetState::walk, PetState::sit, PetState::groom, PetState::yawn};

// Asked by both the manifest and the job list, so a clip described as a folder of frames is also
// written as one.
bool sequenceClip(const PackDesign& d, const ClipArt& clip) { return d.climbAsSequence && clip.file == "climb"; }

Json clipJson(const PackDesign& d, const ClipArt& clip) {
    Json json;
    if (sequenceClip(d, clip)) {
        // The text {variant} goes into the manifest literally. One entry thus serves all variants,
        // whose files lie in folders named after their ids.
        json["sequence"] = "{variant}/" + clip.file;
    } else {
        json["file"] = "{variant}/" + clip.file + ".png";
    }
    json["frameSize"] = {d.canvas.width, frameHeight(d.canvas, clip)};
    json["frames"] = clip.frames;
    json["fps"] = clip.fps;
    json["loop"] = clip.loop;
    // The key appears only for clips that have such a frame; it is left out rather than written as
    // null.
    if (clip.loopFrom) json["loopFrom"] = *clip.loopFrom;
    json["baseline"] = frameBaseline(d.canvas, clip);
    return json;
}

// States are keyed by name, so a second entry for the same state would replace the first.
Json statesJson(const PackDesign& d, const Repertoire& rep) {
    Json states = Json::object();
    for (const auto& art : rep.states) {
        Json state = clipJson(d, art.main);
        if (!art.alternates.empty()) {
            Json alternates = Json::array();
            for (const auto& alternate : art.alternates) alternates.push_back(clipJson(d, alternate));
            state["alternates"] = alternates;
        }
        states[std::string(toString(art.state))] = state;
    }
    return states;
}

Json names(const std::vector<PetState>& states) {
    Json list = Json::array();
    for (PetState s : states) list.push_back(std::string(toString(s)));
    return list;
}

Json credits() { return {{"author", "The Pelto developers"}, {"license", "CC0-1.0"}, {"url", ""}}; }

// The side follows the canvas scale: 44 pixels at scale 1.0, and 13 at 0.3, where 13.2 is rounded.
QSize effectFrameSize(const PackDesign& d) {
    const int side = int(std::lround(44 * d.canvas.scale));
    return {side, side};
}

// Measured from the frame's bottom-left with y pointing up. A width of 160 at scale 1.0 gives
// (110, 74).
QPointF effectOffset(const PackDesign& d) {
    // beside the face of a pet facing right, above the ears
    return {d.canvas.width / 2.0 + 30 * d.canvas.scale, 74 * d.canvas.scale};
}

}  // namespace

// The JSON type keeps keys in insertion order, so the order of these statements is the order in
// the file.
Json manifestOf(const PackDesign& d, const Repertoire& rep) {
    Json m;
    m["id"] = d.id;
    m["name"] = d.name;
    m["tagline"] = d.tagline;
    m["facts"] = d.facts;
    m["species"] = d.animal == Animal::dog ? "dog" : "cat";
    m["style"] = d.style;
    m["version"] = 1;
    m["credits"] = credits();
    m["render"] = {{"filter", d.pixelArt ? "nearest" : "linear"}, {"defaultScale", d.defaultScale}, {"anchor", {0.5, 0.0}}};
    Json variants = Json::array();
    for (const auto& v : d.variants) {
        Json fixed = Json::array();
        for (const RGB& c : v.look.fixedColours()) fixed.push_back(c.hex());
        variants.push_back({{"id", v.id}, {"name", v.name}, {"furColors", {v.look.primary.hex(), v.look.secondary.hex()}}, {"fixedColors", fixed}});
    }
    m["variants"] = variants;
    if (d.recolor) m["recolor"] = {{"mode", "palette"}};
    const QSize effect = effectFrameSize(d);
    const QPointF offset = effectOffset(d);
    m["reactEffect"] = {{"file", "effects/react.png"}, {"frameSize", {effect.width(), effect.height()}}, {"frames", kEffectFrames}, {"offset", {offset.x(), offset.y()}}};
    m["sounds"] = {{"react", "sounds/react.wav"}, {"credits", credits()}};
    m["personality"] = d.personality;
    m["states"] = statesJson(d, rep);
    Json transitions = Json::array();
    for (const auto& t : rep.transitions) {
        Json clip = clipJson(d, t.clip);
        Json entry = {{"from", names(t.from)}, {"to", names(t.to)}};
        // Adds the clip's keys beside from and to; the two sets share no key, so nothing is
        // overwritten.
        entry.update(clip);
        transitions.push_back(entry);
    }
    m["transitions"] = transitions;
    Json turn = {{"states", names(rep.turnStates)}};
    turn.update(clipJson(d, rep.turn));
    m["turn"] = turn;
    return m;
}

// The jobs keep references to the design and the repertoire and pointers into them. Both must
// outlive the jobs and stay unmodified until the last one has run.
std::vector<FileJob> packJobs(const PackDesign& d, const Repertoire& rep, std::uint64_t seed) {
    struct Job {
        const VariantDesign* variant;
        const ClipArt* clip;
    };
    std::vector<Job> work;
    for (const auto& variant : d.variants) {
        for (const auto& art : rep.states) {
            work.push_back({&variant, &art.main});
            for (const auto& alternate : art.alternates) work.push_back({&variant, &alternate});
        }
        for (const auto& t : rep.transitions) work.push_back({&variant, &t.clip});
        work.push_back({&variant, &rep.turn});
    }
    std::vector<FileJob> jobs;
    auto add = [&jobs](std::string path, std::function<std::string()> make) { jobs.push_back({std::move(path), std::move(make)}); };
    // The lambdas copy job, because the work list is gone once this function returns. The pointers
    // inside the copy lead into the design and repertoire, not into that list.
    for (const Job& job : work) {
        const std::string folder = job.variant->id + "/";
        if (sequenceClip(d, *job.clip)) {
            for (int i = 0; i < job.clip->frames; ++i) {
                char name[32];
                // Frame files count from 1 while the painter counts from 0, so frame 0 is written
                // as frame1.png.
                std::snprintf(name, sizeof name, "/frame%d.png", i + 1);
                add(folder + job.clip->file + name, [&d, job, i] { return pngBytes(paintFrame(d.canvas, d.build, job.variant->look, *job.clip, i)); });
            }
        } else {
            add(folder + job.clip->file + ".png", [&d, job] { return pngBytes(paintStrip(d.canvas, d.build, job.variant->look, *job.clip)); });
        }
    }
    add("photo.jpg", [&d, &rep] { return jpegBytes(portrait(d, rep), 88); });
    add("effects/react.png", [&d] { return pngBytes(reactEffectStrip(d, effectFrameSize(d))); });
    add("sounds/react.wav", [&d, seed] { return reactSound(d.voice, seed); });
    add("manifest.json", [&d, &rep] { return manifestOf(d, rep).dump(2) + "\n"; });
    return jobs;
}

bool isPreviewFile(const std::string& path) {
    if (path == "manifest.json" || path == "photo.jpg") return true;
    const auto slash = path.find('/');
    if (slash == std::string::npos) return false;
    std::string stem = path.substr(slash + 1);
    // Cuts at the first dot or slash, so "ginger/walk.png" gives "walk" and
    // "ginger/climb/frame1.png" gives "climb".
    stem = stem.substr(0, stem.find_first_of("./"));
    for (PetState state : kPreviewStates) {
        const std::string name(toString(state));
        // The dash stops a state from matching a longer name that merely begins the same way. A
        // stem such as "sit-to-walk" passes this test too and is then turned down by the search
        // for "-to-".
        if (stem == name || stem.rfind(name + "-", 0) == 0) {
            // alternates are named after their state; transitions name two
            return stem.find("-to-") == std::string::npos;
        }
    }
    return false;
}

std::vector<std::string> runAll(const std::vector<std::function<std::string()>>& jobs) {
    std::vector<std::string> results(jobs.size());
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one
    // worker.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    std::exception_ptr failure;
    std::mutex failureLock;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            // The atomic counter hands each index to exactly one worker, so the workers write to
            // separate result slots and need no lock there.
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                try {
                    results[i] = jobs[i]();
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureLock);
                    // Later failures are dropped. The remaining jobs still run, since a failure
                    // does not stop the loop.
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    }
    // After the joins no worker is left, so failure can be read without the lock.
    for (auto& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    return results;
}

}  // namespace pelto::packgen
