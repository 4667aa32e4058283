#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QObject>

#include "app/stage/pet_character.hpp"

namespace pelto::shell {

// Decodes characters' clips on worker threads, the way the pack installer runs
// its downloads, so that taking a character never stalls the pets on screen.
// Each request belongs to a slot (the main character, the friend): a newer
// request in a slot replaces the one under way, whose completion never runs.
// Completions run on the main thread. Destroying the builder stops its workers
// and waits for them.
class ClipBuilder : public QObject {
    Q_OBJECT

public:
    enum class Slot : std::uint8_t { main, companion };
    // The characters as asked for, each with its clips where they could be
    // built; one whose pack fails carries the failure instead, so that taking
    // it on the main thread meets the error where it always has, without
    // decoding the pack again there.
    using Completion = std::function<void(std::vector<stage::PetCharacter>)>;

    explicit ClipBuilder(QObject* parent = nullptr);
    ~ClipBuilder() override;

    void build(Slot slot, std::vector<stage::PetCharacter> characters, Completion completion);
    // The slot's request under way is dropped.
    void cancel(Slot slot);
    bool isBuilding(Slot slot) const { return current_.count(slot) > 0; }
    bool isBuilding() const { return !current_.empty(); }

private:
    struct Job;
    using JobID = std::uint64_t;

    void finish(JobID id, std::vector<stage::PetCharacter> characters);

    JobID nextID_ = 1;
    std::map<JobID, std::shared_ptr<Job>> jobs_;
    // The request each slot waits for.
    std::map<Slot, JobID> current_;
};

}  // namespace pelto::shell
