// Resource and control ids of Kowrel, shared by the resource script and the code.
#pragma once

// Strings
#define IDS_PRODUCT_NAME        103
#define IDS_MARKER_LABEL_FIRST  200     // 200 + markerIndex, 200 to 211
#define IDS_COLOR_CAPTION       220     // "色", used when no caption part is given
#define IDS_COLOR_FILL          221     // "色"
#define IDS_COLOR_TEXT          222     // "文字色"
#define IDS_SIGN_DEGREE         230
#define IDS_SIGN_MINUTE         231
#define IDS_SIGN_SECOND         232
#define IDS_TWO_PI              240
#define IDS_DECIMALS_FIRST      250     // "0桁" to "7桁", 250 to 257
#define IDS_TAB_GENERAL         260     // settings tabs
#define IDS_TAB_EACHPOINT       261
#define IDS_ROW_COLUMN          262     // the row list's one column
#define IDS_ANGLE_UNIT_FIRST    270     // 270 to 277
#define IDS_ROW_NAME_FIRST      280     // 280 + row id: the row list's texts
#define IDS_TIP_A_COLOR         300     // 300 to 307: colour button tips
#define IDS_TIP_SHOW_C          320     // 320 to 325: show check box tips
// The picture of the measurement
#define IDS_PICTURE_UNIT        900     // the caption's unit line
#define IDS_PICTURE_SAVE_TITLE  901
#define IDS_PICTURE_FILTER      902     // "name|pattern|"
#define IDS_PICTURE_SAVE_FAILED 903     // the path, then the reason
// Freezing the screen
#define IDS_FROZEN_TITLE        910     // the panel's caption while the screen is frozen
// Saving the settings
#define IDS_SAVE_FAILED         600     // "... %ls ... %ls": a settings file that cannot be written, why
#define IDS_SETTINGS_MOVED      601     // "... %ls ... %ls": the user's settings file and results file
#define IDS_SETTINGS_UNREAD     602     // "... %ls ... %ls": a settings file that cannot be read, why
#define IDS_CALIBRATION_SKIPPED 610     // "... %ls": the manage dialog's entries not used, by reason
#define IDS_CALIBRATION_SKIP_FIRST 611  // 611 to 614: "%d ..." for each ECalibrationSkip after 0
#define IDS_CALIBRATION_SKIP_JOIN 615   // between two of them
// Results, unit name and calibrations
#define IDS_RESULT_COLUMN_FIRST 700     // 700 + column: the results list's headers
#define IDS_UNIT_LABEL          740     // "単位": the unit's line of the panel's copy
#define IDS_CLEAR_QUESTION      741
#define IDS_UNREADABLE_ROWS     742     // "%d rows ... could not be read"
#define IDS_CSV_FILTER          743     // file dialog filter, parts separated by '|'
#define IDS_RESULTS_NOT_SAVED   744     // the file, then the reason
#define IDS_CALIBRATION_FULL    745
#define IDS_CALIBRATION_NAME_USED 746
#define IDS_RESULTS_NOT_READ    771     // the file, then the reason
#define IDS_RESULTS_UNSAVED     772     // the question at exit; the reason the rows are unsaved
#define IDS_EXPORT_FAILED       773     // the file, then the reason
#define IDS_RESULTS_SAVE_ELSEWHERE 774  // the file dialog's title for the rows at exit
#define IDS_VALUE_TIP_FIRST     750     // 750 to 758: what each panel value is
// First minute: help texts
#define IDS_TIP_GENERAL_FIRST   800     // 800 to 814: tips of the General page's controls
#define IDS_TIP_REFERENCE       815     // the panel's reference field
#define IDS_TIP_VERTEX          816     // a vertex marker, "%ls" its label
#define IDS_TIP_MODEL           817     // a reference marker
#define IDS_TIP_CENTRE_FIRST    818     // 818 to 822: I, O, H, G, the excentres
#define IDS_ABOUT_NO_PATH       830     // the About box without a settings file
// Recording while the results window is not in sight
#define IDS_RECORDED_NOTE       850     // the panel's title for a moment: "%u" the rows

// Dialogs, menu, accelerators, icons, cursor
#define IDD_ABOUT               104
#define IDI_KOWREL              107
#define IDI_SMALL               108
#define IDR_MAINMENU            109
#define IDR_ACCELERATORS        109
#define IDD_PANEL               140
#define IDD_SETTINGS            141
#define IDD_GENERAL             142
#define IDD_EACHPOINT           143
#define IDC_TURN_CURSOR         151
// Results, unit name and calibrations
#define IDD_RESULTS             156
#define IDD_CALIBRATION_SAVE    157
#define IDD_CALIBRATIONS        158
#define IDD_RESULTS_UNSAVED     166

// Menu commands and private commands
#define IDM_ABOUT               105
#define IDM_EXIT                106
#define IDM_SETTINGS            32771
#define IDM_BLINK               32772
#define IDM_SETTINGS_OK         32773
#define IDM_SETTINGS_CANCEL     32774
#define IDM_SETTINGS_APPLY      32775
#define IDM_COPY                32776
#define IDM_LOUPE               32777
#define IDM_OUTLINE             32778
#define IDM_CIRCLES             32779
#define IDM_SNAP                32780
// First minute: menu commands
#define IDM_RESET_POSITIONS     32800
// The picture of the measurement
#define IDM_COPY_PICTURE        32810
#define IDM_SAVE_PICTURE        32811
// Freezing the screen
#define IDM_FREEZE              32820
// Results, unit name and calibrations
#define IDM_RECORD              32790
#define IDM_RESULTS             32791
#define IDM_CALIBRATION_SAVE    32792
#define IDM_CALIBRATION_MANAGE  32793
#define IDM_CALIBRATION_FIRST   1436    // 1436 to 1499: the saved calibrations in the menu

// Panel: value field of row r is 1000 + r, its label 1020 + r
#define IDC_VALUE_FIRST         1000
#define IDC_REFERENCE           1009
#define IDC_REFERENCE_SPIN      1010
#define IDC_LABEL_FIRST         1020

// Settings frame
#define IDC_APPLY               1100
#define IDC_TAB                 1101

// General page
#define IDC_DECIMAL_LENGTH      1200
#define IDC_ANGLE_KIND          1210
#define IDC_ANGLE_DECIMALS      1211
#define IDC_ANGLE_DECIMALS_LABEL 1212
#define IDC_CIRC                1213
#define IDC_CIRC_SPIN           1214
#define IDC_DECIMAL_SQUARE      1220
#define IDC_DECIMAL_RADIUS      1221
#define IDC_MODEL_POINTS        1230
#define IDC_MODEL_NUMBER        1231
#define IDC_SHOW_MODEL          1232
#define IDC_UNIT                1233
#define IDC_UNIT_SPIN           1234
#define IDC_UNIT_LABEL          1235
#define IDC_ROW_LIST            1250
#define IDC_ROW_UP              1251
#define IDC_ROW_DOWN            1252
#define IDC_TEMAE               1270

// Each-point page
#define IDC_LAYERED_GROUP       1240
#define IDC_LAYERED_ALPHA       1241
#define IDC_LAYERED_DESIG       1242
#define IDC_LAYERED_PERCENT     1243
#define IDC_SWATCH_A            1300
#define IDC_COLOR_A             1301
#define IDC_TEXT_A              1302
#define IDC_SWATCH_B            1303
#define IDC_COLOR_B             1304
#define IDC_TEXT_B              1305
#define IDC_SHOW_C              1306
#define IDC_SWATCH_C            1307
#define IDC_COLOR_C             1308
#define IDC_TEXT_C              1309
#define IDC_SWATCH_MODEL        1310
#define IDC_COLOR_MODEL         1311
#define IDC_TEXT_MODEL          1312
#define IDC_SHOW_I              1350
#define IDC_SWATCH_I            1351
#define IDC_COLOR_I             1352
#define IDC_TEXT_I              1353
#define IDC_SHOW_O              1354
#define IDC_SWATCH_O            1355
#define IDC_COLOR_O             1356
#define IDC_TEXT_O              1357
#define IDC_SHOW_H              1358
#define IDC_SWATCH_H            1359
#define IDC_COLOR_H             1360
#define IDC_TEXT_H              1361
#define IDC_SHOW_G              1362
#define IDC_SWATCH_G            1363
#define IDC_COLOR_G             1364
#define IDC_TEXT_G              1365
#define IDC_SHOW_EX             1366
#define IDC_SWATCH_EX           1367
#define IDC_COLOR_EX            1368
#define IDC_TEXT_EX             1369

// Results, unit name and calibrations
#define IDC_RESULTS_LIST        1400
#define IDC_RESULTS_DELETE      1401
#define IDC_RESULTS_CLEAR       1402
#define IDC_RESULTS_COPY        1403
#define IDC_RESULTS_SAVE        1404
#define IDC_RESULTS_STATUS      1405
#define IDC_UNIT_NAME_SHOWN     1406    // the panel's unit name after the reference field
#define IDC_UNIT_NAME           1407    // general page
#define IDC_UNIT_NAME_LABEL     1408
#define IDC_CALIBRATION_NAME    1410
#define IDC_CALIBRATION_LIST    1411
#define IDC_CALIBRATION_RENAME  1412
#define IDC_CALIBRATION_DELETE  1413
#define IDC_CALIBRATION_NEW_NAME 1414
#define IDC_CALIBRATION_SKIPPED 1415
#define IDC_UNSAVED_TEXT        1430
#define IDC_UNSAVED_RETRY       1431
#define IDC_UNSAVED_ELSEWHERE   1432
#define IDC_UNSAVED_DISCARD     1433
// First minute: About box
#define IDC_ABOUT_PATH          1500
#define IDC_ABOUT_KEYS          1501
#define IDC_ABOUT_LINE          1502
#define IDC_ABOUT_VERSION       1503
#define IDC_ABOUT_RESULTS_PATH  1504

// Timer
#define ID_TIMER_BLINK          160
// Saving the settings a moment after the last change
#define ID_TIMER_SAVE           170

// Saving the settings: a marker's place or turn changed (posted to the panel)
#define WM_APP_SETTINGS_CHANGED (WM_APP + 0x110)
// Results: the file written a moment after a change
#define ID_TIMER_RESULTS_SAVE   190
// Results: the panel's title shows its record note until this timer
#define ID_TIMER_RECORD_NOTE    195
