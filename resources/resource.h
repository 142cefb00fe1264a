/* Identifiers and template values of the module's resources. The Win32 build
 * compiles them into the DLL through ZubFisheye.rc; the headless backend
 * builds its dialog templates from the same values. Plain defines, so the
 * resource compiler reads this file too. */
#ifndef ZUBFISHEYE_RESOURCE_H
#define ZUBFISHEYE_RESOURCE_H

/* The viewer: a child dialog without caption or menu. */
#define IDD_FISHEYE_VIEWER 152
#define IDD_FISHEYE_VIEWER_CX 433
#define IDD_FISHEYE_VIEWER_CY 279
#define IDD_FISHEYE_VIEWER_FONT "Arial"
#define IDD_FISHEYE_VIEWER_FONT_POINTS 8
#define IDD_FISHEYE_VIEWER_FONT_WEIGHT 400
/* The dialog manager's base units for that font at 96 dpi: pixels per 4
 * horizontal and per 8 vertical dialog units (Arial's metrics). */
#define IDD_FISHEYE_VIEWER_BASE_X 6
#define IDD_FISHEYE_VIEWER_BASE_Y 12
/* Its hidden "OK" push button. */
#define IDC_FISHEYE_OK 1036
#define IDC_FISHEYE_OK_X 270
#define IDC_FISHEYE_OK_Y 221
#define IDC_FISHEYE_OK_CX 50
#define IDC_FISHEYE_OK_CY 14

/* The "Image Alignment" dialog: a modal popup with caption and system menu. */
#define IDD_IMAGE_ALIGNMENT 155
#define IDD_IMAGE_ALIGNMENT_CX 316
#define IDD_IMAGE_ALIGNMENT_CY 290
#define IDD_IMAGE_ALIGNMENT_CAPTION "Image Alignment"
#define IDD_IMAGE_ALIGNMENT_FONT "MS Shell Dlg"
#define IDD_IMAGE_ALIGNMENT_FONT_POINTS 8
#define IDD_IMAGE_ALIGNMENT_BASE_X 6
#define IDD_IMAGE_ALIGNMENT_BASE_Y 12
/* Its "OK" (IDOK, default) and "Cancel" (IDCANCEL) buttons. */
#define IDC_ALIGNMENT_OK_X 205
#define IDC_ALIGNMENT_CANCEL_X 259
#define IDC_ALIGNMENT_BUTTON_Y 269
#define IDC_ALIGNMENT_BUTTON_CX 50
#define IDC_ALIGNMENT_BUTTON_CY 14

/* The menu the module carries and never loads. */
#define IDR_FISHEYE_MENU 153

/* Commands of the viewer window: those a host sends come from the public
 * header. */
#include <zubfisheye/commands.h>
#define ID_FILE_OPEN_FILE ZUBFISHEYE_ID_FILE_OPEN_FILE
#define ID_FILE_EXIT 32806
#define ID_IMAGE_ALIGNMENT ZUBFISHEYE_ID_IMAGE_ALIGNMENT
#define ID_RESET_VIEW ZUBFISHEYE_ID_RESET_VIEW
#define ID_MODE_M1 ZUBFISHEYE_ID_MODE_M1
#define ID_MODE_M2 ZUBFISHEYE_ID_MODE_M2
#define ID_MODE_M3 ZUBFISHEYE_ID_MODE_M3
#define ID_VIEW_100 32814
#define ID_VIEW_125 32815
#define ID_VIEW_150 32816
#define ID_VIEW_FULL_SCREEN ZUBFISHEYE_ID_VIEW_FULL_SCREEN
#define ID_AUTOPAN_ON ZUBFISHEYE_ID_AUTOPAN_ON
#define ID_AUTOPAN_OFF ZUBFISHEYE_ID_AUTOPAN_OFF
#define ID_CHANGE_SIZE_ON 32822
#define ID_FILL_WINDOW ZUBFISHEYE_ID_FILL_WINDOW
#define ID_RELEASE_BUFFERS ZUBFISHEYE_ID_RELEASE_BUFFERS

#endif
