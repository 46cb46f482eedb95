#pragma once
#include "control/program.hpp"

namespace pluvaro {

// Begins a picture: setup, the picture-restart event armed, the finished picture held, the
// screen cleared, a one-second pause, the border frame, and waiting keys discarded.
void restartPicture(Program& program);

// The steps each way of restarting a picture performs before restartPicture. One entry per
// timer action, plus the return from the settings screen and the first picture after start-up.
using RestartEntry = void (*)(Program& program);
RestartEntry restartEntryFor(TimerAction action);
void firstPictureEntry(Program& program);
void returnFromSettingsEntry(Program& program);

}  // namespace pluvaro
