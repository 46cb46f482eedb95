#pragma once
// How the Windows programs, which have no console, tell the user why they stopped: on standard
// error (which wine and a console that started them show) and in a message box.
#include <string>

namespace pluvaro {

void reportToUser(const std::string& executable, const std::string& text, bool messageBox = true);

}  // namespace pluvaro
