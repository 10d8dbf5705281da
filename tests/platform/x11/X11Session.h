#pragma once

#include <string>

// The display of the Xvfb server the application of this test run is
// connected to; empty when no server could start.
const std::string& TestDisplay();
