#include "display/display_file.h"

namespace daytally {

void writeDisplayFile(const Settings&, DailyCounters&, Progress&, Console&, const Clock&) {}

}  // namespace daytally
