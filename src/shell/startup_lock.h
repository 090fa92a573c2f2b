#pragma once
// Stations that start at once on one shared data folder prepare the data
// one after another: the data files and the version table are created and
// seeded by the first, and the next one finds them ready.

#include <QString>

namespace vesk {

class StartupLock {
public:
    // Waits (letting other program threads run) until no other station is
    // preparing the data in `folder`, at most `timeoutMs`; then goes on
    // regardless. A station that died holds nothing: the system drops its lock.
    explicit StartupLock(const QString& folder, int timeoutMs = 60000);
    ~StartupLock();
    StartupLock(const StartupLock&) = delete;
    StartupLock& operator=(const StartupLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace vesk
