/* What a host sends the viewer window and finds in the menu the component
 * appends: the command identifiers (WM_COMMAND's low word), the labels and
 * positions of the "Fisheye Option" popup, and, for hosts of the Linux build's
 * headless window system, the numbers of the window messages the viewer
 * takes. C and C++, both platforms. */
#ifndef ZUBFISHEYE_COMMANDS_H
#define ZUBFISHEYE_COMMANDS_H

/* Commands the viewer window runs (WM_COMMAND, the identifier in wParam's
 * low word, lParam 0). */
#define ZUBFISHEYE_ID_FILE_OPEN_FILE 32804    /* the open-file dialog (nothing is opened), then 720 x 540 */
#define ZUBFISHEYE_ID_IMAGE_ALIGNMENT 32808   /* the "Image Alignment" dialog */
#define ZUBFISHEYE_ID_RESET_VIEW 32810        /* M1, the window and the saved circle back */
#define ZUBFISHEYE_ID_MODE_M1 32811           /* "M1_3 Views + 1 AutoPan" */
#define ZUBFISHEYE_ID_MODE_M2 32812           /* "M2_1 View + 1 AutoPan + 1 CPI " */
#define ZUBFISHEYE_ID_MODE_M3 32813           /* "M3_2 Views (180)" */
#define ZUBFISHEYE_ID_VIEW_FULL_SCREEN 32817  /* the viewer fills its parent */
#define ZUBFISHEYE_ID_AUTOPAN_ON 32818
#define ZUBFISHEYE_ID_AUTOPAN_OFF 32819
#define ZUBFISHEYE_ID_FILL_WINDOW 32823      /* Fill_Window on or off: layouts stretched to the window */
#define ZUBFISHEYE_ID_RELEASE_BUFFERS 1038   /* the working buffers go until the next frame */

/* The popup the component appends, last, to the host's context menu, and its
 * entries by position. */
#define ZUBFISHEYE_MENU_FISHEYE_OPTION "Fisheye Option"
#define ZUBFISHEYE_MENU_IMAGE_ALIGNMENT "Image_Alignment"
#define ZUBFISHEYE_MENU_IMAGE_ALIGNMENT_POSITION 0
#define ZUBFISHEYE_MENU_CAMERA_MODE "Camera_Mode" /* a popup of the three modes, M1 first */
#define ZUBFISHEYE_MENU_CAMERA_MODE_POSITION 1
#define ZUBFISHEYE_MENU_AUTOPAN "AutoPan_for_M1_LU" /* ZUBFISHEYE_ID_AUTOPAN_ON */
#define ZUBFISHEYE_MENU_AUTOPAN_POSITION 2
#define ZUBFISHEYE_MENU_FILL_WINDOW "Fill_Window" /* checked while it is on */
#define ZUBFISHEYE_MENU_FILL_WINDOW_POSITION 3
#define ZUBFISHEYE_MENU_MODE_M1 "M1_3 Views + 1 AutoPan"
#define ZUBFISHEYE_MENU_MODE_M2 "M2_1 View + 1 AutoPan + 1 CPI "
#define ZUBFISHEYE_MENU_MODE_M3 "M3_2 Views (180)"

/* The window messages the viewer takes, with Windows' numbers, for hosts that
 * send them through ZubHeadless_SendMessage. Points are two signed 16-bit
 * values in lParam, x in the low word, in the viewer's client pixels (the
 * wheel's in screen pixels); the wheel's delta, a multiple of 120, is
 * wParam's high word. */
#define ZUBFISHEYE_WM_COMMAND 0x0111
#define ZUBFISHEYE_WM_MOUSEMOVE 0x0200
#define ZUBFISHEYE_WM_LBUTTONDOWN 0x0201
#define ZUBFISHEYE_WM_LBUTTONUP 0x0202
#define ZUBFISHEYE_WM_RBUTTONDOWN 0x0204
#define ZUBFISHEYE_WM_MOUSEWHEEL 0x020A
/* wParam of a move or press while the left button is held. */
#define ZUBFISHEYE_MK_LBUTTON 0x0001

#endif
