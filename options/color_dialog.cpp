// Not yet built.
#include "options/color_dialog.h"
CMyColorDialog* g_colorDialog = nullptr;
CMyColorDialog::CMyColorDialog(COLORREF* customColours) : makeIro(customColours), title(nullptr) {}
CMyColorDialog::~CMyColorDialog() { g_colorDialog = nullptr; }
void CMyColorDialog::Choose(const wchar_t*, HWND, COLORREF&) {}
UINT_PTR CALLBACK CMyColorDialog::HookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
CMyPicture::CMyPicture() : controlId(0), bitmap(nullptr), label{} {}
CMyPicture::~CMyPicture() {}
void CMyPicture::Draw(HWND, COLORREF, COLORREF) {}
