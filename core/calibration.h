// Named calibrations: the reference as a whole (mode, the reference markers' tips or the typed
// pixels, the typed value and the unit name) kept under a name.
#pragma once
#include <vector>
#include "core/general_settings.h"
#include "core/measure.h"

enum {
    kCalibrationLimit = 64,
    kCalibrationNameCapacity = 64,    // names of at most 63 characters
};

struct CCalibration {
    wchar_t name[kCalibrationNameCapacity];
    bool onScreen;                    // the two reference markers, at model[0] and model[1]
    CPoint32 model[2];
    unsigned pixels;                  // the typed reference length, 10 to 65535
    unsigned value;                   // what the reference length measures, 1 to 65535
    wchar_t unitName[kUnitNameCapacity];
    int number;                       // its N of NameN in the settings file; 0 until it is saved
};

// Why an entry of the settings file is not taken into the list (it stays in the file as it is).
enum ECalibrationSkip {
    kCalibrationTaken = 0,
    kSkipPastLimit,                   // after the 64th taken
    kSkipName,                        // no name, an empty one, or one of more than 63 characters
    kSkipDuplicate,                   // the name of an entry taken before it
    kSkipValue,                       // a key missing, malformed or out of range
    kCalibrationSkipKinds
};

// How many entries of the settings file were not taken, by reason (index: ECalibrationSkip).
struct CCalibrationSkips {
    int count[kCalibrationSkipKinds];
};

// One calibration from its keys' texts as the settings file holds them (null where a key is
// missing): Name, Mode ("0" the markers, "1" typed pixels), Markers ("x1,y1,x2,y2", needed for
// mode 0), Pixels (needed for mode 1), Value, Unit (may be missing). False for anything
// malformed: an empty or too long name, an unknown mode, a number out of range or with other
// characters, markers on the same pixel, a unit name too long.
bool ParseCalibration(const wchar_t* name, const wchar_t* mode, const wchar_t* markers, const wchar_t* pixels,
                      const wchar_t* value, const wchar_t* unit, CCalibration* out);
// The same, with the reason when it is malformed: kSkipName for the name, kSkipValue for the rest;
// kCalibrationTaken when out was filled.
int ReadCalibrationEntry(const wchar_t* name, const wchar_t* mode, const wchar_t* markers, const wchar_t* pixels,
                         const wchar_t* value, const wchar_t* unit, CCalibration* out);
// The saved calibrations, in the order of the menu.
extern std::vector<CCalibration> g_calibrations;

// Adds a calibration unless the list is full or holds that name already.
bool AddCalibration(std::vector<CCalibration>& list, const CCalibration& calibration);
// The same, with the reason it was not added: kSkipPastLimit or kSkipDuplicate; kCalibrationTaken
// when it was.
int AddCalibrationEntry(std::vector<CCalibration>& list, const CCalibration& calibration);

// The calibration of the current state of g_view under a name (cut to 63 characters).
CCalibration CurrentCalibration(const wchar_t* name);
// Whether the current state of g_view is that calibration: the same mode, value and unit name, and
// the same typed pixels or the same offset between the two reference markers (wherever they are).
bool IsCalibrationInUse(const CCalibration& calibration);
// The index of the first calibration in use, or -1.
int CalibrationInUse(const std::vector<CCalibration>& list);
// Puts a calibration into g_view: the reference mode, the markers' tips or the pixels, the value
// and the unit name.
void UseCalibration(const CCalibration& calibration);
