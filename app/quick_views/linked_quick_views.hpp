#pragma once

#include "app/shell/quick_views.hpp"

namespace pelto::shell {

// The picker and the welcome as this library builds them: what the quick views
// module hands the program, and what tests link in directly.
QuickViews& linkedQuickViews();

}  // namespace pelto::shell
