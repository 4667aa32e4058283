/*
 * Builds the complete description of each character pack as a PackDesign value: texts, body
 * proportions, coat colours and marks, behaviour weights and canvas. One builder function fills in
 * one pack, using the small helpers at the top to parse colours, scatter marks and assemble JSON.
 * Nothing is drawn or written here; the painting and manifest code reads the finished values.
 * Randomness is limited to the coat marks and comes from a generator seeded with the caller's seed
 * and the pack id, so equal inputs give equal designs.
 */
#include "tools/packgen/pack_design.hpp"

#include <cmath>

#include "core/engine/rng.hpp"

namespace pelto::packgen {

namespace {

// The parse result is dereferenced without a check, so text has to be a valid colour; pass only
// literals written in this file.
RGB hex(const char* text) { return *RGB::fromHex(text); }

// Gives each pack its own random stream from one shared seed, so adding or reordering packs leaves
// the marks of the others as they were. Changing a pack's id, however, changes its marks.
std::uint64_t mixSeed(std::uint64_t seed, const std::string& id) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a, stable everywhere
    // Reading the bytes as unsigned char gives the same value whether plain char is signed or not.
    // The multiplication is meant to wrap, which is well defined for unsigned integers.
    for (unsigned char c : id) hash = (hash ^ c) * 1099511628211ull;
    return seed ^ hash;
}

// Stripes across the back: evenly spread, each nudged a little so the coat does
// not look stamped.
std::vector<Look::Mark> tabbyStripes(Rng& rng, int count, double width) {
    std::vector<Look::Mark> marks;
    for (int i = 0; i < count; ++i) {
        // Centres each stripe in one of count equal slots over the range -0.1 to 1.0. With count 6
        // a slot is about 0.183 wide, so the first stripe sits near -0.008 and the last near 0.908
        // before the nudge. Two neighbours can close in by at most 0.06, so the stripes keep their
        // order.
        const double u = -0.1 + 1.1 * (i + 0.5) / count + rng.inRange(ClosedRange<double>{-0.03, 0.03});
        // Values inside braces are evaluated left to right, so the random draws happen in a fixed
        // order. Moving one would change every later stripe for the same seed. A width of 4.2 ends
        // up between 3.36 and 4.83.
        marks.push_back({u, rng.inRange(ClosedRange<double>{-0.2, 0.25}), width * rng.inRange(ClosedRange<double>{0.8, 1.15})});
    }
    return marks;
}

// Rosettes scattered over the flank, kept apart so they stay readable small.
std::vector<Look::Mark> rosettes(Rng& rng, int count) {
    std::vector<Look::Mark> marks;
    int attempts = 0;
    // Tries random places and keeps those that fit. The cap of 500 attempts ends the loop when the
    // flank is too full, so the result can hold fewer marks than count.
    while (static_cast<int>(marks.size()) < count && attempts++ < 500) {
        const Look::Mark mark{rng.inRange(ClosedRange<double>{-0.15, 1.1}), rng.inRange(ClosedRange<double>{-0.55, 0.85}),
                              rng.inRange(ClosedRange<double>{3.0, 4.6})};
        bool clear = true;
        for (const auto& other : marks) {
            // The factors 45 and 18 bring u and v to the same units as size before measuring. Two
            // marks of size 4 need a distance of 9.5, which is about 0.21 in u alone or 0.53 in v
            // alone.
            if (std::hypot((mark.u - other.u) * 45, (mark.v - other.v) * 18) < mark.size + other.size + 1.5) clear = false;
        }
        if (clear) marks.push_back(mark);
    }
    return marks;
}

// Sets only the two fur colours, the coat and the iris. Everything else keeps the defaults of Look
// until a pack overrides it.
Look look(const char* primary, const char* secondary, Coat coat, const char* iris) {
    Look l;
    l.primary = hex(primary);
    l.secondary = hex(secondary);
    l.coat = coat;
    l.iris = hex(iris);
    return l;
}

// The nested braces become a JSON object because every element is a pair that starts with a
// string. Breaking that pattern would silently turn the result into an array.
nlohmann::ordered_json social(double initiative, double playful, double clingy, const char* whenPounced) {
    return {{"initiative", initiative}, {"playful", playful}, {"clingy", clingy}, {"whenPounced", whenPounced}};
}

// The one pack here that turns on recolor and climbAsSequence, which makes its manifest announce
// palette recolouring and its climb clip a folder of single frames.
PackDesign realisticCats(std::uint64_t seed) {
    PackDesign d;
    d.id = "realistic-cats";
    d.name = "House Cats";
    d.tagline = "Three everyday tabbies who nap wherever the sun is.";
    d.facts = {"Cats spend around two thirds of their day asleep.",
               "A cat's whiskers are about as wide as its body, so it knows where it fits.",
               "The M on a tabby's forehead shows on ginger, grey and even black coats.",
               "A slow blink from a cat is a sign of trust."};
    d.style = "realistic";
    d.defaultScale = 0.6;
    d.canvas = {160, 1.0, false};
    d.recolor = true;
    d.voice = Voice::chirp;
    // The id must be set before this line, since it is part of the seed.
    Rng rng(mixSeed(seed, d.id));
    // Drawn once and shared, so the three cats differ in colour but carry identical stripes.
    const auto stripes = tabbyStripes(rng, 6, 4.2);
    VariantDesign ginger{"ginger", "Ginger", look("#EDA65E", "#B05A24", Coat::tabby, "#9DC24B")};
    VariantDesign grey{"grey", "Grey", look("#B3B5B9", "#55585E", Coat::tabby, "#E2B23F")};
    VariantDesign black{"black", "Black", look("#4C4C55", "#1C1C22", Coat::tabby, "#E6C23A")};
    black.look.patternT = 0.75;
    black.look.nose = hex("#6E4A50");
    // The loop goes through pointers to change the three variants themselves. It has to run before
    // they are copied into d.variants, or the copies would have no stripes.
    for (VariantDesign* v : {&ginger, &grey, &black}) v->look.marks = stripes;
    d.variants = {ginger, grey, black};
    // Copied unchanged into the manifest, so the key names here are the ones that readers of the
    // manifest see.
    d.personality = {{"speed", 1.0},
                     {"activity", 1.0},
                     {"sleepAfter", 180.0},
                     {"weights", {{"walk", 1.0}, {"sit", 1.0}, {"groom", 0.7}, {"idle", 1.0}, {"climb", 0.5}, {"peek", 0.3}, {"zoom", 0.3}, {"rummage", 0.3}}},
                     {"chaseChance", 0.5},
                     {"stalkChance", 0.35},
                     {"bellyChance", 0.3},
                     {"social", social(0.5, 0.55, 0.5, "chase")}};
    d.climbAsSequence = true;
    return d;
}

// Has no random parts, so the seed is accepted only to match the other builders and is ignored.
PackDesign siamese(std::uint64_t) {
    PackDesign d;
    d.id = "realistic-cats-siamese";
    d.name = "Siamese";
    d.tagline = "Long, chatty and never more than a step behind you.";
    d.facts = {"Siamese kittens are born almost white; their points darken as they grow.",
               "The points are darker because the fur there grows on cooler skin.",
               "Siamese cats are famous for talking back."};
    d.style = "realistic";
    d.defaultScale = 0.6;
    d.canvas = {160, 1.0, false};
    d.voice = Voice::yowl;
    // Members not named here keep their Build defaults. Designated initialisers must follow the
    // declaration order of the struct, so a new one has to go in its proper place.
    d.build = Build{.torso = 47, .chestRadiusX = 15.5, .chestRadiusY = 15.5, .haunchRadiusX = 16.5,
                    .haunchRadiusY = 16.5, .frontLeg = 36, .hindLeg = 39, .legWidth = 8.6,
                    .headRadius = 13.5, .earSize = 1.3, .earWidth = 1.1, .muzzle = 1.25, .tailLength = 58,
                    .tailWidth = 5.8, .tailTipWidth = 3.4, .neckWidth = 0.9};
    Look seal = look("#F1E6D2", "#46302A", Coat::points, "#5E9FE6");
    seal.bodyT = 0.06;
    seal.backT = 0.18;
    seal.bellyT = 0.0;
    seal.farT = 0.25;
    seal.patternT = 0.96;
    // Copied after the shading values are set, so both variants share them and the iris colour;
    // only the two fur colours differ.
    Look blue = seal;
    blue.primary = hex("#ECEAE6");
    blue.secondary = hex("#5F6472");
    d.variants = {{"seal", "Seal Point", seal}, {"blue", "Blue Point", blue}};
    d.personality = {{"speed", 1.15},
                     {"activity", 1.3},
                     {"sleepAfter", 240.0},
                     {"weights", {{"walk", 1.3}, {"sit", 0.8}, {"groom", 0.5}, {"idle", 0.8}, {"climb", 0.8}, {"peek", 0.6}, {"zoom", 0.7}, {"rummage", 0.4}}},
                     {"chaseChance", 0.7},
                     {"stalkChance", 0.4},
                     {"bellyChance", 0.2},
                     {"social", social(0.85, 0.7, 0.9, "chase")}};
    return d;
}

PackDesign tuxedo(std::uint64_t) {
    PackDesign d;
    d.id = "realistic-cats-tuxedo";
    d.name = "Tuxedo";
    d.tagline = "Dressed for dinner, and waiting for it.";
    d.facts = {"A tuxedo is not a breed: any black and white cat with a bib and socks is one.",
               "No two tuxedo cats have quite the same white markings.",
               "This one prefers a long nap to a short chase."};
    d.style = "realistic";
    d.defaultScale = 0.6;
    d.canvas = {160, 1.0, false};
    d.voice = Voice::purr;
    d.build = Build{.torso = 42, .chestRadiusX = 18.5, .chestRadiusY = 18.5, .haunchRadiusX = 20.5,
                    .haunchRadiusY = 19.5, .frontLeg = 30, .hindLeg = 33, .legWidth = 11, .headRadius = 16.2,
                    .earSize = 0.88, .muzzle = 0.9, .tailLength = 46, .tailWidth = 8.2, .tailTipWidth = 6,
                    .neckWidth = 1.1};
    // Here the dark colour is the primary and the near-white one the secondary, the reverse of the
    // light-bodied Siamese looks.
    Look tux = look("#23232A", "#F4F2EC", Coat::tuxedo, "#C8D24C");
    tux.bodyT = 0.03;
    tux.backT = 0.0;
    tux.bellyT = 0.07;
    tux.farT = 0.1;
    tux.outline = hex("#101014");
    d.variants = {{"classic", "Classic", tux}};
    d.personality = {{"speed", 0.9},
                     {"activity", 0.8},
                     {"sleepAfter", 120.0},
                     {"weights", {{"walk", 0.8}, {"sit", 1.5}, {"groom", 1.1}, {"idle", 1.3}, {"climb", 0.3}, {"peek", 0.4}, {"zoom", 0.15}, {"rummage", 0.5}}},
                     {"chaseChance", 0.3},
                     {"stalkChance", 0.25},
                     {"bellyChance", 0.45},
                     {"social", social(0.3, 0.4, 0.45, "shrug")}};
    return d;
}

PackDesign dogs(std::uint64_t) {
    PackDesign d;
    d.id = "realistic-dogs";
    d.name = "Good Dogs";
    d.tagline = "Fetches the ball, every single time.";
    d.facts = {"A dog's nose print is as unique as a fingerprint.",
               "Dogs can learn more than a hundred words.",
               "A wagging tail held high means a happy, confident dog."};
    // The animal is stored twice: the manifest takes its species from this field, while the
    // drawing code receives only the build. Both must say dog.
    d.animal = Animal::dog;
    d.style = "realistic";
    d.defaultScale = 0.6;
    d.canvas = {180, 1.0, false};
    d.voice = Voice::woof;
    d.build = Build{.animal = Animal::dog, .torso = 50, .chestRadiusX = 19, .chestRadiusY = 19,
                    .haunchRadiusX = 18, .haunchRadiusY = 17, .frontLeg = 38, .hindLeg = 40, .legWidth = 11,
                    .headRadius = 16, .earSize = 1.05, .earWidth = 1.0, .muzzle = 1.4, .tailLength = 34,
                    .tailWidth = 7, .tailTipWidth = 4, .neckWidth = 1.15, .eyeSize = 1.3};
    Look golden = look("#E6B66E", "#A2692C", Coat::plain, "#6A3F1E");
    golden.nose = hex("#2A2224");
    golden.bodyT = 0.15;
    golden.backT = 0.4;
    golden.patternT = 0.8;
    d.variants = {{"golden", "Golden", golden}};
    // The climb weight is kept at 0.0 rather than left out, so the manifest lists the same weights
    // for dogs as for the cats.
    d.personality = {{"speed", 1.2},
                     {"activity", 1.2},
                     {"sleepAfter", 200.0},
                     {"weights", {{"walk", 1.4}, {"sit", 1.0}, {"groom", 0.1}, {"idle", 0.9}, {"climb", 0.0}, {"peek", 0.2}, {"zoom", 0.8}, {"rummage", 0.6}}},
                     {"chaseChance", 0.8},
                     {"stalkChance", 0.1},
                     {"bellyChance", 0.6},
                     {"social", social(0.7, 0.9, 0.7, "roll")}};
    return d;
}

PackDesign pixelCats(std::uint64_t) {
    PackDesign d;
    d.id = "pixel-cats";
    d.name = "Pixel Cats";
    d.tagline = "Tiny cats from a time of chunky pixels.";
    d.facts = {"Every frame of these cats fits in a postage stamp.",
               "They are drawn without smoothing, so they grow in whole steps."};
    d.style = "pixel";
    // This flag, not the style text, selects the nearest filter in the manifest, turns off
    // smoothing in the react effect and makes the portrait an enlarged frame.
    d.pixelArt = true;
    d.defaultScale = 2;
    d.canvas = {48, 0.3, true};
    d.voice = Voice::bleep;
    d.build = Build{.torso = 38, .chestRadiusX = 17, .chestRadiusY = 16, .haunchRadiusX = 18,
                    .haunchRadiusY = 16, .frontLeg = 25, .hindLeg = 27, .legWidth = 11, .headRadius = 21,
                    .earSize = 0.95, .earWidth = 1.15, .muzzle = 0.7, .tailLength = 44, .tailWidth = 9,
                    .tailTipWidth = 7.5, .eyeSize = 1.6, .fineDetail = false, .faceTurnLimit = 28};
    Look orange = look("#F4A84E", "#B45C24", Coat::plain, "#5FB34A");
    Look snow = look("#F3F0E8", "#A9A6B3", Coat::plain, "#4D8FD8");
    // Applies the shared outline and shading to both looks through pointers, before they are
    // copied into the variants.
    for (Look* l : {&orange, &snow}) {
        l->outlineWidth = 3.4;
        l->bodyT = 0.0;
        l->backT = 0.35;
        l->bellyT = 0.0;
        l->farT = 0.6;
        l->outline = hex("#1E1620");
    }
    d.variants = {{"orange", "Orange", orange}, {"snow", "Snow", snow}};
    // Leaves out sleepAfter, stalkChance and bellyChance, so the manifest of this pack has no such
    // keys.
    d.personality = {{"speed", 1.05},
                     {"activity", 1.1},
                     {"weights", {{"walk", 1.2}, {"sit", 1.0}, {"groom", 0.6}, {"idle", 1.0}, {"climb", 0.6}, {"peek", 0.5}, {"zoom", 0.5}, {"rummage", 0.3}}},
                     {"chaseChance", 0.6},
                     {"social", social(0.6, 0.8, 0.5, "roll")}};
    return d;
}

}  // namespace

// Of these packs only the first one depends on the seed; the rest come out the same for every
// value.
std::vector<PackDesign> bundledPacks(std::uint64_t seed) {
    return {realisticCats(seed), siamese(seed), tuxedo(seed), dogs(seed), pixelCats(seed)};
}

// Kept out of bundledPacks, so a caller that wants every pack has to ask for this one as well.
PackDesign downloadablePack(std::uint64_t seed) {
    PackDesign d;
    d.id = "realistic-cats-bengal";
    d.name = "Bengal";
    d.tagline = "A little leopard for your desktop.";
    d.facts = {"Bengal coats are covered in rosettes, like a wild cat's.",
               "Many Bengals like water more than most cats do.",
               "They climb high and rarely sit still for long."};
    d.style = "realistic";
    d.defaultScale = 0.6;
    d.canvas = {160, 1.0, false};
    d.voice = Voice::chirp;
    d.build = Build{.torso = 48, .frontLeg = 35, .hindLeg = 38, .headRadius = 14.2, .earSize = 0.95,
                    .tailLength = 52, .tailWidth = 7.4, .tailTipWidth = 5};
    Rng rng(mixSeed(seed, d.id));
    Look gold = look("#E4AC5C", "#3E2616", Coat::spotted, "#A2C24C");
    gold.bodyT = 0.08;
    gold.backT = 0.22;
    gold.farT = 0.3;
    gold.patternT = 0.92;
    // Asks for 16 rosettes but may get fewer if they do not fit. They must be in place before the
    // look is copied into d.variants.
    gold.marks = rosettes(rng, 16);
    d.variants = {{"gold", "Gold", gold}};
    d.personality = {{"speed", 1.25},
                     {"activity", 1.4},
                     {"sleepAfter", 300.0},
                     {"weights", {{"walk", 1.2}, {"sit", 0.7}, {"groom", 0.5}, {"idle", 0.7}, {"climb", 1.2}, {"peek", 0.5}, {"zoom", 0.9}, {"rummage", 0.5}}},
                     {"chaseChance", 0.85},
                     {"stalkChance", 0.6},
                     {"bellyChance", 0.15},
                     {"social", social(0.75, 0.95, 0.35, "chase")}};
    return d;
}

}  // namespace pelto::packgen
