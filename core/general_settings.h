// The settings of the general page: the panel's rows, decimals, angle unit, always on top and the
// reference mode. The live state and the page's working copy hold one each, so that opening the
// page and applying it copy them as a whole.
#pragma once

enum { kRowCount = 10 };    // AB, AC, BC, the three angles, S, r, R, the reference
enum { kUnitNameCapacity = 16 };    // the unit name: at most 15 characters

struct CGeneralSettings {
    bool showCheck[kRowCount] = {true, true, true, true, true, true, true, true, true, true};
    int showIchi[kRowCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};    // row id per slot, slot 0 on top
    bool temae = false;             // the panel stays on top
    int decimalLength = 2;
    int angleKind = 0;
    int decimalDegree = 0;
    int decimalRadian = 4;
    int decimalGrad = 0;
    int decimalPercent = 0;
    int decimalMil = 0;
    int decimalOthers = 2;
    unsigned circ = 360;            // units per turn of angle kind 7
    int decimalSquare = 1;
    int decimalGaisetsuen = 1;      // both radii
    unsigned modelRadio = 0;        // 0: the two reference markers, 1: unit pixels
    unsigned unit = 100;
    wchar_t unitName[kUnitNameCapacity] = {};    // what the reference value is in, e.g. "mm"; empty at first
};
