#include "app/choice/photo_pool.hpp"

#include <QThreadPool>

namespace pelto::choice {

QThreadPool& photoPool() {
    // Never destroyed: its destructor would wait for the work in flight.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

}  // namespace pelto::choice
