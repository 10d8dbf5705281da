// Every reminder test runs in Central European time, so the recurrence meets
// real daylight-saving changes (last Sundays of March and October).
#include <cstdlib>
#include <ctime>

namespace {

const bool kBerlinTime = [] {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  return true;
}();

}  // namespace
