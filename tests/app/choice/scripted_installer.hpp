#pragma once

#include <optional>
#include <vector>

#include "app/choice/pack_install_source.hpp"

namespace pelto::testing {

// An installer the test answers by hand; `answerAtOnce` answers inside the call
// as the model does for an installed pack or without a server.
class ScriptedInstaller : public choice::PackInstallSource {
public:
    struct Call {
        Ticket ticket;
        Progress progress;
        Completion completion;
    };

    Ticket installPack(const Pack& pack, Progress progress, Completion completion) override {
        const Ticket ticket = nextTicket++;
        if (answerAtOnce) {
            completion(*answerAtOnce ? std::optional<Pack>(pack) : std::nullopt);
        }
        calls.push_back({ticket, std::move(progress), std::move(completion)});
        return ticket;
    }
    void cancelInstall(Ticket ticket) override { cancelled.push_back(ticket); }

    std::optional<bool> answerAtOnce;
    std::vector<Call> calls;
    std::vector<Ticket> cancelled;
    Ticket nextTicket = 7;
};

}  // namespace pelto::testing
