// The smallest form of the options command that start-up and the requests
// call, until the options are built: the options sheet does not open.
#include "app/ShellDocuments.h"

void ShowOptions() {}
