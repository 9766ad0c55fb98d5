#include "scan/scan_lock.h"

namespace daytally {

ScanLock::ScanLock() {}
ScanLock::~ScanLock() {}

}  // namespace daytally
