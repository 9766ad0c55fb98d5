#include "setup/creation_form.h"

namespace daytally {

void runCreationForm(Console&) {}

}  // namespace daytally
