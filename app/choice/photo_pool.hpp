#pragma once

class QThreadPool;

namespace pelto::choice {

// The threads that read and analyse photos. Unlike Qt's global pool, nothing
// waits for it at exit: a photo still being read when the user quits is
// abandoned with the process.
QThreadPool& photoPool();

}  // namespace pelto::choice
