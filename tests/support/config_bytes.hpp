#pragma once
// Configuration files for tests, built from the record texts as a user would type them.
#include <string>

namespace pluvaro::testing {

// Seven 3-character record texts, each followed by a gap byte except the last: 27 bytes.
inline std::string configFile(const std::string& mode, const std::string& fields,
                              const std::string& grain, const std::string& delay,
                              const std::string& border, const std::string& colour,
                              const std::string& intro) {
  std::string bytes;
  for (const std::string* text : {&mode, &fields, &grain, &delay, &border, &colour, &intro}) {
    std::string record = text->substr(0, 3);
    record.resize(3, ' ');
    if (!bytes.empty()) bytes += '\0';
    bytes += record;
  }
  return bytes;
}

// The file a first start writes.
inline std::string defaultConfigFile() {
  return configFile(" 12", " 1", " 2", " 0", "N", " 1", "J");
}

// The defaults with the intro switched off, the usual starting point of a test.
inline std::string quietConfigFile(const std::string& mode = " 12",
                                   const std::string& fields = " 1",
                                   const std::string& grain = " 2") {
  return configFile(mode, fields, grain, " 0", "N", " 1", "N");
}

}  // namespace pluvaro::testing
