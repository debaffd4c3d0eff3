#pragma once
// The bubble-help file ehelp.txt: one record for every help key the rooms
// name. A record is a key line in double quotes, a title line (a note in
// brackets may follow the title), text lines, and a line "#E#".
#include <string>

namespace skin {

std::string HelpFileText();

}  // namespace skin
