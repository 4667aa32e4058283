/*
 * Turns manifest text into a Manifest, or throws DecodingError at the first value that does not
 * fit. Manifest::decode parses the text and hands the top-level keys to small readers, which check
 * the JSON type, descend into nested values and return filled records. Most readers share the
 * shape (value, key path), so json::required, json::optional and json::list can call them and an
 * error can name its spot, such as "variants[1].name". Frame counts, scales and list lengths are
 * not judged here. The methods at the end work on a decoded manifest and supply its poses, its
 * transition and turn clips, and the activity names.
 */
#include <utility>

#include "core/base/text_cut.hpp"
#include "core/packs/json_reader.hpp"
#include "core/packs/manifest.hpp"
#include "core/packs/safe_path.hpp"

// The strict reading of "manifest.json": every key is spelled as its field,
// unknown keys are ignored, optional keys may be absent or null.
namespace pelto {

namespace {

using json::Value;

// A text the user reads: cut where it outgrows what any window can lay out.
template <std::size_t MaxCharacters>
std::string shownText(const Value& value, const std::string& where) {
    // The type check comes first, so a number fails here, while a text that is too long is
    // shortened and never fails.
    return cutText(json::text(value, where), MaxCharacters);
}
// The limit is a template argument because the json helpers call a reader with just a value and a
// path; each constant is a plain function pointer of that shape.
constexpr auto nameText = shownText<Manifest::kMaxNameCharacters>;
constexpr auto taglineText = shownText<Manifest::kMaxTaglineCharacters>;

// The braces fill Credits by position. All three members are strings, so reordering them in the
// struct would still compile and would swap the values. The url is kept at full length, since a
// cut address would no longer work.
Manifest::Credits readCredits(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    return {
        json::required(o, "author", where, nameText),
        json::required(o, "license", where, nameText),
        json::required(o, "url", where, json::text),
    };
}

std::vector<std::string> readTexts(const Value& value, const std::string& where) {
    return json::list(value, where, json::text);
}

// Whole numbers are accepted too: [0.5, 1] gives 0.5 and 1.0. An empty list gives an empty vector.
std::vector<double> readNumbers(const Value& value, const std::string& where) {
    return json::list(value, where, json::number);
}

// An element such as 32.0 is read as 32, while 32.5 fails with its index in the path, as in
// "frameSize[1]".
std::vector<std::int64_t> readIntegers(const Value& value, const std::string& where) {
    return json::list(value, where, json::integer);
}

// An unknown filter name fails here, but any number passes as defaultScale and an anchor may have
// any number of elements, so users of the record cannot rely on either until the rules have been
// applied.
Manifest::Render readRender(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Render render;
    render.filter = json::required(o, "filter", where, json::vocabulary<Manifest::Render::Filter>);
    render.defaultScale = json::required(o, "defaultScale", where, json::number);
    render.anchor = json::required(o, "anchor", where, readNumbers);
    return render;
}

// An absent or null fixedColors stays empty as an optional, which remains distinct from a list
// that is present with no elements. Ids are not compared between variants, so duplicates pass
// through.
Manifest::Variant readVariant(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Variant variant;
    variant.id = json::required(o, "id", where, json::text);
    variant.name = json::required(o, "name", where, nameText);
    variant.furColors = json::required(o, "furColors", where, readTexts);
    variant.fixedColors = json::optional(o, "fixedColors", where, readTexts);
    return variant;
}

Manifest::Recolor readRecolor(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    return {json::required(o, "mode", where, json::vocabulary<Manifest::Recolor::Mode>)};
}

// The loader refuses alternates of an alternate but needs their key decoded to
// tell. No manifest needs more levels than that, and each level costs a stack
// frame here, so a file nested thousands deep would otherwise crash the reader.
constexpr int kMaxClipNesting = 8;

// Reads the clip keys of an object; transitions and the turn keep their clip
// keys beside their own, so this reads from whatever object it is given.
Manifest::State readClip(const Value& value, const std::string& where, int depth) {
    // Checked before anything is read, so the recursion stops whatever the object holds. A clip
    // starts at depth 0 and its alternates are at depth 1; depth 8 is still read and depth 9
    // fails.
    if (depth > kMaxClipNesting) json::fail(where, "alternates nested too deeply");
    const Value& o = json::object(value, where);
    Manifest::State state;
    state.file = json::optional(o, "file", where, json::text);
    state.sequence = json::optional(o, "sequence", where, json::text);
    state.frameSize = json::required(o, "frameSize", where, readIntegers);
    state.frames = json::required(o, "frames", where, json::integer);
    state.order = json::optional(o, "order", where, readIntegers);
    state.fps = json::required(o, "fps", where, json::number);
    state.loop = json::required(o, "loop", where, json::boolean);
    state.loopFrom = json::optional(o, "loopFrom", where, json::integer);
    state.baseline = json::optional(o, "baseline", where, json::integer);
    // The outer lambda reads the list and the inner one each clip in it, handing on the depth that
    // json::list has no parameter for. Errors grow their path on the way down, as in
    // "states.sit.alternates[0].fps".
    state.alternates = json::optional(o, "alternates", where, [depth](const Value& list, const std::string& at) {
        return json::list(list, at, [depth](const Value& item, const std::string& itemAt) {
            return readClip(item, itemAt, depth + 1);
        });
    });
    return state;
}

// Gives readClip the two-argument shape and starts the nesting count at zero for each new clip.
Manifest::State readState(const Value& value, const std::string& where) { return readClip(value, where, 0); }

Manifest::Effect readEffect(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Effect effect;
    effect.file = json::required(o, "file", where, json::text);
    effect.frameSize = json::required(o, "frameSize", where, readIntegers);
    effect.frames = json::required(o, "frames", where, json::integer);
    effect.offset = json::required(o, "offset", where, readNumbers);
    return effect;
}

// Filled by position like the credits. The credits themselves may be left out, but once present
// they need all three of their keys.
Manifest::Sounds readSounds(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    return {json::optional(o, "react", where, json::text), json::optional(o, "credits", where, readCredits)};
}

Manifest::Personality::Social readSocial(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Personality::Social social;
    social.initiative = json::optional(o, "initiative", where, json::number);
    social.playful = json::optional(o, "playful", where, json::number);
    social.clingy = json::optional(o, "clingy", where, json::number);
    social.whenPounced = json::optional(o, "whenPounced", where, json::text);
    return social;
}

// Unlike the record readers, this takes whatever keys the object has. Names outside
// Personality::activities() are kept, not refused, and an empty object gives an empty map.
std::map<std::string, double> readWeights(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    std::map<std::string, double> weights;
    for (const auto& [key, weight] : o.items()) {
        // A null weight is no number: the map has no optional values.
        weights[key] = json::number(weight, json::child(where, key));
    }
    return weights;
}

// Each trait stays unset when its key is absent or null, so a user can tell "not given" from zero.
// Chances are not limited to 0 to 1 here: 2.5 is decoded as it stands.
Manifest::Personality readPersonality(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Personality personality;
    personality.speed = json::optional(o, "speed", where, json::number);
    personality.activity = json::optional(o, "activity", where, json::number);
    personality.sleepAfter = json::optional(o, "sleepAfter", where, json::number);
    personality.weights = json::optional(o, "weights", where, readWeights);
    personality.chaseChance = json::optional(o, "chaseChance", where, json::number);
    personality.stalkChance = json::optional(o, "stalkChance", where, json::number);
    personality.bellyChance = json::optional(o, "bellyChance", where, json::number);
    personality.social = json::optional(o, "social", where, readSocial);
    return personality;
}

// The state names are not checked; a name becomes the map key and part of the error path, as in
// "states.walk.fps". A null state fails, since it is no object.
std::map<std::string, Manifest::State> readStates(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    std::map<std::string, Manifest::State> states;
    for (const auto& [key, state] : o.items()) states.emplace(key, readState(state, json::child(where, key)));
    return states;
}

Manifest::Transition readTransition(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Transition transition;
    transition.from = json::required(o, "from", where, readTexts);
    transition.to = json::required(o, "to", where, readTexts);
    // The clip keys sit in the transition object itself, so the same object and path are passed
    // on, and an error reads "transitions[0].fps" with no level for the clip.
    transition.clip = readState(o, where);
    return transition;
}

Manifest::Turn readTurn(const Value& value, const std::string& where) {
    const Value& o = json::object(value, where);
    Manifest::Turn turn;
    turn.states = json::required(o, "states", where, readTexts);
    turn.clip = readState(o, where);
    return turn;
}

}  // namespace

Manifest Manifest::decode(std::string_view jsonText) {
    const Value document = json::parse(jsonText);
    // The empty path stands for the document: json::child then gives a bare "name" with no leading
    // dot, and json::fail writes "document" when the top level is no object.
    const std::string where;
    const Value& o = json::object(document, where);
    Manifest manifest;
    manifest.id = json::required(o, "id", where, json::text);
    // The id names the pack's folder when it is installed and removed, so it must
    // be one harmless path component, whatever else it looks like.
    if (!isSafePathComponent(manifest.id)) json::fail("id", "not a safe folder name");
    manifest.name = json::required(o, "name", where, nameText);
    manifest.tagline = json::optional(o, "tagline", where, taglineText);
    manifest.facts = json::optional(o, "facts", where, [](const Value& list, const std::string& at) {
        return json::list(list, at, taglineText);
    });
    manifest.species = json::required(o, "species", where, json::vocabulary<Species>);
    manifest.style = json::required(o, "style", where, json::text);
    manifest.version = json::required(o, "version", where, json::integer);
    manifest.credits = json::required(o, "credits", where, readCredits);
    manifest.render = json::required(o, "render", where, readRender);
    manifest.variants = json::required(o, "variants", where, [](const Value& list, const std::string& at) {
        return json::list(list, at, readVariant);
    });
    manifest.recolor = json::optional(o, "recolor", where, readRecolor);
    manifest.reactEffect = json::optional(o, "reactEffect", where, readEffect);
    manifest.sounds = json::optional(o, "sounds", where, readSounds);
    manifest.personality = json::optional(o, "personality", where, readPersonality);
    manifest.states = json::required(o, "states", where, readStates);
    manifest.transitions = json::optional(o, "transitions", where, [](const Value& list, const std::string& at) {
        return json::list(list, at, readTransition);
    });
    manifest.turn = json::optional(o, "turn", where, readTurn);
    return manifest;
}

// Returns copies, so changing them leaves the manifest alone. The first element still carries its
// own alternates, and only one level is unfolded: a clip with two alternates gives three poses.
std::vector<Manifest::State> Manifest::State::poses() const {
    std::vector<State> result{*this};
    if (alternates) result.insert(result.end(), alternates->begin(), alternates->end());
    return result;
}

// The pointers lead into this manifest, so they must not outlive it or a change to its transitions
// or turn. Clips held in `states` are not included.
std::vector<const Manifest::State*> Manifest::allClips() const {
    std::vector<const State*> clips;
    if (transitions) {
        for (const auto& transition : *transitions) clips.push_back(&transition.clip);
    }
    if (turn) clips.push_back(&turn->clip);
    return clips;
}

const std::set<std::string, std::less<>>& Manifest::Personality::activities() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // can be held. The std::less<> comparison allows a lookup by string_view without building a
    // string.
    static const std::set<std::string, std::less<>> names{"walk", "sit",  "groom", "idle",
                                                          "climb", "peek", "zoom",  "rummage"};
    return names;
}

}  // namespace pelto
