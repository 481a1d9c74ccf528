#pragma once
#include <map>
#include <string>

namespace stage {

// A JSON file that is one object of string values ({"key": "text", …}),
// found along the search paths. Entries that are not strings are skipped.
// False, with the reason in `why`, when the file is missing or is not such an object.
bool readStringTable(const std::string& file, std::map<std::string, std::string>& out, std::string& why);

}  // namespace stage
