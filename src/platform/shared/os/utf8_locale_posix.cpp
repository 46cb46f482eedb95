/*
 * Sets LC_CTYPE first, since nl_langinfo reports the codeset of the locale in force, then switches
 * to C.UTF-8 if that is not UTF-8.
 */
#include "platform/shared/os/utf8_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace pluvaro {

void useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace pluvaro
