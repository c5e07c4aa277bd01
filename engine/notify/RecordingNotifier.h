#pragma once
// Keeps what it is asked to do instead of notifying: the notifier of tests.

#include <vector>

#include "engine/notify/Notifier.h"

namespace engine {

class RecordingNotifier : public Notifier {
public:
    std::vector<bool> initializations;  // the cancel flag of every Initialize, in order
    std::vector<Notification> scheduled;  // every Schedule, in order
    std::vector<Notification> pending;    // scheduled since the last cancelling Initialize

    void Initialize(bool cancelPending, Debug&) override
    {
        initializations.push_back(cancelPending);
        if (cancelPending)
            pending.clear();
    }
    void Schedule(const Notification& notification, Debug&) override
    {
        scheduled.push_back(notification);
        pending.push_back(notification);
    }
};

}  // namespace engine
