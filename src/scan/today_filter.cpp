#include "scan/today_filter.h"

namespace daytally {

void scanActivityLog(const Settings&, DailyCounters&, Progress&, Console&, const Clock&) {}

}  // namespace daytally
