#pragma once

namespace pluvaro {

// The hosts show the code page's symbols and their own texts (the window's title, the speed
// line) as UTF-8, which needs a UTF-8 character type. Only LC_CTYPE is taken from the
// environment (C.UTF-8 when it names another character set): numbers are read and written the
// same way whatever the user's locale.
void useUtf8Characters();

}  // namespace pluvaro
