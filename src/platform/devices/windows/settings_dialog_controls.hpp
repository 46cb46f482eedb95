#pragma once
// The numbers of the settings dialog and its controls, shared by the dialog's resource
// (apps/windows/pluvaro.rc.in, whose compiler reads only #define) and settings_dialog.cpp.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define PLUVARO_SETTINGS_DIALOG 100
// Each setting's label and control; the number boxes' spin buttons follow them.
#define PLUVARO_MODE_LABEL 101
#define PLUVARO_MODE 102
#define PLUVARO_FIELDS_LABEL 103
#define PLUVARO_FIELDS 104
#define PLUVARO_FIELDS_SPIN 105
#define PLUVARO_GRAIN_LABEL 106
#define PLUVARO_GRAIN 107
#define PLUVARO_GRAIN_SPIN 108
#define PLUVARO_DELAY_LABEL 109
#define PLUVARO_DELAY 110
#define PLUVARO_DELAY_SPIN 111
#define PLUVARO_BORDER 112
#define PLUVARO_COLOUR_LABEL 113
#define PLUVARO_COLOUR 114
#define PLUVARO_COLOUR_SPIN 115
#define PLUVARO_COLOUR_SWATCH 116
#define PLUVARO_INTRO 117
#define PLUVARO_BEGIN_AT_RANDOM 118
// The line that tells of values in the file that the settings form does not take.
#define PLUVARO_NOTICE 119
// NOLINTEND(cppcoreguidelines-macro-usage)
