#pragma once

namespace qlx {
class TInstanceChannel;
class TQLXCmdLine;
}  // namespace qlx

// What a starting process does after it has read its command line.
enum class TStartAction {
  saRun,         // open a window
  saHandedOver,  // the command line went to a running instance; end without a window
};

// The instance decision: the first instance runs; otherwise, without
// MultipleApp the command line is handed to the first running instance (open
// the file it names, or just come to the front); with MultipleApp a file that
// another instance holds is shown there, anything else gets a window here.
TStartAction DecideStart(bool AFirstInstance, bool AMultipleApp, const qlx::TQLXCmdLine& ACmdLine,
                         qlx::TInstanceChannel& AChannel);

// The whole life of the program from the command line to the end of the
// message loop; returns the exit code.
int RunProgram(int argc, char** argv);
