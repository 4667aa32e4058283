#include "app/shell/clip_builder.hpp"

#include <malloc.h>

#include <thread>
#include <utility>

namespace pelto::shell {

struct ClipBuilder::Job {
    Completion completion;
    std::jthread worker;
};

ClipBuilder::ClipBuilder(QObject* parent) : QObject(parent) {}

ClipBuilder::~ClipBuilder() {
    for (auto& [id, job] : jobs_) job->worker.request_stop();
    // Each worker is joined as its job goes; results it queued are dropped with
    // this object.
    jobs_.clear();
}

void ClipBuilder::build(Slot slot, std::vector<stage::PetCharacter> characters, Completion completion) {
    cancel(slot);
    const JobID id = nextID_++;
    auto job = std::make_shared<Job>();
    job->completion = std::move(completion);
    current_[slot] = id;
    jobs_[id] = job;
    job->worker = std::jthread([this, id, characters = std::move(characters)](std::stop_token stop) mutable {
        for (stage::PetCharacter& character : characters) {
            // A replaced request stops between characters; its answer is dropped anyway.
            if (stop.stop_requested()) break;
            if (character.clips) continue;
            try {
                character.clips = stage::buildClips(character);
            } catch (...) {
                // Carried to the main thread, which reports it as it reports any
                // failure to take a character.
                character.clipsFailure = std::current_exception();
            }
        }
        QMetaObject::invokeMethod(
            this, [this, id, characters = std::move(characters)]() mutable { finish(id, std::move(characters)); },
            Qt::QueuedConnection);
    });
}

void ClipBuilder::cancel(Slot slot) {
    const auto found = current_.find(slot);
    if (found == current_.end()) return;
    if (const auto job = jobs_.find(found->second); job != jobs_.end()) job->second->worker.request_stop();
    current_.erase(found);
}

void ClipBuilder::finish(JobID id, std::vector<stage::PetCharacter> characters) {
    const auto found = jobs_.find(id);
    if (found == jobs_.end()) return;
    const std::shared_ptr<Job> job = found->second;
    jobs_.erase(found);
    job->worker.join();
    // The worker decoded every strip once to check it; its malloc arena keeps
    // those freed pages until asked to give them back.
    malloc_trim(0);
    bool wanted = false;
    for (auto slot = current_.begin(); slot != current_.end(); ++slot) {
        if (slot->second == id) {
            current_.erase(slot);
            wanted = true;
            break;
        }
    }
    if (wanted && job->completion) job->completion(std::move(characters));
}

}  // namespace pelto::shell
